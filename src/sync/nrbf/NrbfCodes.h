#pragma once
// Codes of the .NET remoting binary format ([MS-NRBF]) that a batch uses.
#include <cstdint>

enum class NrbfRecord : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
};

// Kind of a class member or array element (BinaryTypeEnumeration).
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitive : std::uint8_t {
    Int32 = 8,
    Single = 11,
};

// Shape of a BinaryArray record (BinaryArrayTypeEnumeration).
enum class NrbfArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

constexpr std::uint8_t NrbfCode(NrbfRecord r) { return static_cast<std::uint8_t>(r); }
constexpr std::uint8_t NrbfCode(NrbfBinaryType t) { return static_cast<std::uint8_t>(t); }
constexpr std::uint8_t NrbfCode(NrbfPrimitive p) { return static_cast<std::uint8_t>(p); }
constexpr std::uint8_t NrbfCode(NrbfArrayShape s) { return static_cast<std::uint8_t>(s); }
