#pragma once
// Finds the connections of one element: the strips of marked pixels of the marking mask that
// lie on the element's opaque pixels. Each strip gives the element one connection, the side of
// the strip that faces away from the pipe's body, with its marking colour and outward direction.

#include "base/math/point2.h"
#include "framework/framework_fwd.h"

#include <memory>

namespace kovra::pipe_move {

class PipeMoveElement;

class ConnectionFinder {
public:
    // offset: where the element image's pixel (0, 0) lies in the marking mask. Does all the
    // work; the results go to the element's add_connection.
    ConnectionFinder(PipeMoveElement& element, math::Point2<int> offset, const std::shared_ptr<Tulo::MemoryImage>& mask);
};

}  // namespace kovra::pipe_move
