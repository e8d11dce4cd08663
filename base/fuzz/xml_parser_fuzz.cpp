// Feeds arbitrary bytes to the XML parser through one of the readers built on it (node trees,
// attribute tables, configuration store, layout properties), through an in-memory pack layer.
// Seeds, deep nesting among them, are in corpus/xml_parser (see CMakeLists.txt).

#include "base/config/config_store.h"
#include "base/fuzz/input_pak.h"
#include "base/fuzz/quiet_logs.h"
#include "base/properties/corvel_property_manager.h"
#include "base/xml/xml_attributes_reader.h"
#include "base/xml/xml_node_reader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A name no file on disk can have (a device is no folder): the readers' looks at the disk
    // find nothing there, so that they neither keep a copy aside nor refuse to write, whatever
    // the current folder holds.
    kovra::fuzz::InputPak& pak = kovra::fuzz::serve_input("/dev/null/fuzz.xml", data, size);
    const std::string& name = pak.name();

    // One reader a run, chosen by the input's size, so that a run costs one parse; each runs
    // the parser over the whole input (up to its first failure).
    switch (size % 4) {
    case 0: {
        const kovra::corvel::xml::XmlNodeReader nodes(name);
        break;
    }
    case 1: {
        const kovra::corvel::XmlAttributesReader attributes(name);
        break;
    }
    case 2: {
        kovra::corvel::ConfigStore store;
        (void)store.load(name);
        break;
    }
    default: {
        kovra::corvel::CorvelPropertyManager layouts;
        layouts.open(name);  // leaves it unmodified: nothing is saved when it goes
        break;
    }
    }
    return 0;
}
