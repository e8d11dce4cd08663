#pragma once
// The classes of the game rules that headers of this layer and the layers above point to
// without their definitions: one list, included where a header only names them.

namespace kovra::game::core {
class MaskData;
class ObjsDataReader;
}  // namespace kovra::game::core

namespace kovra::game::logic {
class DynamicObj;
class Game;
class GameAction;
class GameActionCreateTooltip;
class GameActionData_SetCompoundPart;
class GameActionDynObjUnlock;
class GameCreator;
class GamePacketSender;
class LevelMarking;
class MaterialObj;
struct MovementData;
class Obj;
class ObjsDataManager;
class Person;
class Place;
class Position;
struct PositionDrawingParams;
class Shape;
class TasksList;
class TooltipInterface;
}  // namespace kovra::game::logic
