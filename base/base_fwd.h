#pragma once
// The classes of the foundation that headers of this layer and the layers above point to
// without their definitions: one list, included where a header only names them.

namespace Tulo {
class XMLParser;
}  // namespace Tulo

namespace kovra {
class AbstractFile;
class ErrorInfo;
class PakInterfaceBase;
class PtrRefs;
}  // namespace kovra

namespace kovra::corvel {
class ConfigStore;
class XmlAttributesReader;
}  // namespace kovra::corvel

namespace kovra::corvel::xml {
class Node;
class XmlNodeReader;
}  // namespace kovra::corvel::xml

namespace kovra::io {
class IStream;
class MemBuf;
class OStream;
}  // namespace kovra::io

namespace kovra::properties {
class Properties;
class Property;
class PropertyHolder;
class PropertyManager;
}  // namespace kovra::properties
