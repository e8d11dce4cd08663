// A comment that names a game action by its number, which the catalogue may renumber.
// Posts action 6 when the meter is full.
