#pragma once
// The values that Windows' picture formats store, by the names the formats give them: the
// metafile records' modes, styles and flags, the stock objects, and the bitmap compressions.
// Each enumeration is named after the format's own, and holds only what the readers and the
// player use besides the names that complete a family.

#include <cstdint>

// Ternary raster operations: source, pattern (brush) and destination, as blits and pattern
// fills carry them.
enum TernaryRasterOperation : std::uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCAND = 0x008800C6,
    SRCPAINT = 0x00EE0086,
    SRCINVERT = 0x00660046,
    NOTSRCCOPY = 0x00330008,
    DSTCOPY = 0x00AA0029,  // the destination unchanged
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
    DSTINVERT = 0x00550009,
    PATINVERT = 0x005A0049,
};

// Binary raster operations (the mix mode) that pens and fills draw with: pen and destination.
enum BinaryRasterOperation : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// How a text record draws its string (the options of ExtTextOut and SmallTextOut records).
enum ExtTextOutOptions : std::uint32_t {
    ETO_OPAQUE = 0x0002,       // the box filled with the background colour
    ETO_CLIPPED = 0x0004,      // the text clipped to the box
    ETO_GLYPH_INDEX = 0x0010,  // the string holds glyph indices of the selected font
    ETO_RTLREADING = 0x0080,
    ETO_NO_RECT = 0x0100,      // SmallTextOut: the record holds no box
    ETO_SMALL_CHARS = 0x0200,  // SmallTextOut: one byte a character
    ETO_PDY = 0x2000,          // the spacing array holds x and y pairs
};

// The graphics mode a text record was recorded in.
enum GraphicsMode : std::uint32_t {
    GM_COMPATIBLE = 1,
    GM_ADVANCED = 2,
};

// A pen's style field: the line style in the low four bits, then the end cap, the join and the
// type, each a field of its own.
enum PenStyle : std::uint32_t {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
    PS_USERSTYLE = 7,
    PS_ALTERNATE = 8,
    PS_STYLE_MASK = 0x0000000F,
    PS_ENDCAP_ROUND = 0x00000000,
    PS_ENDCAP_SQUARE = 0x00000100,
    PS_ENDCAP_FLAT = 0x00000200,
    PS_ENDCAP_MASK = 0x00000F00,
    PS_JOIN_ROUND = 0x00000000,
    PS_JOIN_BEVEL = 0x00001000,
    PS_JOIN_MITER = 0x00002000,
    PS_JOIN_MASK = 0x0000F000,
    PS_COSMETIC = 0x00000000,
    PS_GEOMETRIC = 0x00010000,
    PS_TYPE_MASK = 0x000F0000,
};

// A logical brush's style. Solid, hollow and hatched brushes are whole in their record; the
// pattern styles carry a bitmap.
enum BrushStyle : std::uint32_t {
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HATCHED = 2,
    BS_PATTERN = 3,
    BS_DIBPATTERN = 5,
    BS_DIBPATTERNPT = 6,
};

// A hatched brush's hatch: six of lines (drawn in the brush's colour), and six that fill solid
// in the brush's, the text or the background colour, plain or dithered.
enum HatchStyle : std::uint32_t {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
    HS_SOLIDCLR = 6,
    HS_DITHEREDCLR = 7,
    HS_SOLIDTEXTCLR = 8,
    HS_DITHEREDTEXTCLR = 9,
    HS_SOLIDBKCLR = 10,
    HS_DITHEREDBKCLR = 11,
};

// The system's own objects, which a selection names by ENHMETA_STOCK_OBJECT and the object's
// number instead of an index of the object table.
inline constexpr std::uint32_t ENHMETA_STOCK_OBJECT = 0x80000000;
enum StockObject : std::uint32_t {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    DEFAULT_PALETTE = 15,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
};

// How a polygon's inside is told: by alternate crossings, or by the winding number.
enum PolygonFillMode : int {
    ALTERNATE = 1,
    WINDING = 2,
};

// The direction in which arcs, chords and pies are drawn.
enum ArcDirection : std::uint32_t {
    AD_COUNTERCLOCKWISE = 1,
    AD_CLOCKWISE = 2,
};

// How a ModifyWorldTransform record combines its transform with the world transform.
enum ModifyWorldTransformMode : std::uint32_t {
    MWT_IDENTITY = 1,
    MWT_LEFTMULTIPLY = 2,  // the record's transform applies first
    MWT_RIGHTMULTIPLY = 3,
    MWT_SET = 4,
};

// What a PolyDraw record's point is: its kind in the low bits, and whether it closes its figure.
enum PolyDrawPoint : std::uint8_t {
    PT_CLOSEFIGURE = 0x01,
    PT_LINETO = 0x02,
    PT_BEZIERTO = 0x04,
    PT_MOVETO = 0x06,
};

// What a GradientFill record's shapes are.
enum GradientFillMode : std::uint32_t {
    GRADIENT_FILL_RECT_H = 0,
    GRADIENT_FILL_RECT_V = 1,
    GRADIENT_FILL_TRIANGLE = 2,
};

// How a blit fits its source to a destination of another size (StretchBlit.h).
enum StretchMode : int {
    BLACKONWHITE = 1,
    WHITEONBLACK = 2,
    COLORONCOLOR = 3,
    HALFTONE = 4,
};

// How a bitmap's pixels are stored. JPEG and PNG bits are for printers.
enum Compression : std::uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_JPEG = 4,
    BI_PNG = 5,
    BI_ALPHABITFIELDS = 6,
};

// How logical units map to the device: the fixed modes (y up, in millimetres, inches or
// twips), text (device pixels), and the two scaled by the window and viewport extents.
enum MapMode : int {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,
    MM_HIMETRIC = 3,
    MM_LOENGLISH = 4,
    MM_HIENGLISH = 5,
    MM_TWIPS = 6,
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

// How a region combines with the clip.
enum RegionMode : int {
    RGN_AND = 1,
    RGN_OR = 2,
    RGN_XOR = 3,
    RGN_DIFF = 4,
    RGN_COPY = 5,
};

// Whether text, hatches and dashed lines lay the background colour in their gaps.
enum BackgroundMode : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// Where text stands against its reference point, across and down, and whether it moves the
// current position.
enum TextAlignmentMode : std::uint32_t {
    TA_NOUPDATECP = 0x0000,
    TA_UPDATECP = 0x0001,
    TA_LEFT = 0x0000,
    TA_RIGHT = 0x0002,
    TA_CENTER = 0x0006,
    TA_TOP = 0x0000,
    TA_BOTTOM = 0x0008,
    TA_BASELINE = 0x0018,
};
// The bits of each of the two alignments.
inline constexpr std::uint32_t kHorizontalTextAlign = TA_LEFT | TA_RIGHT | TA_CENTER;
inline constexpr std::uint32_t kVerticalTextAlign = TA_TOP | TA_BOTTOM | TA_BASELINE;

// The Windows metafile header's type and version.
enum MetafileType : std::uint16_t {
    MEMORYMETAFILE = 1,
    DISKMETAFILE = 2,
};
enum MetafileVersion : std::uint16_t {
    METAVERSION100 = 0x0100,
    METAVERSION300 = 0x0300,
};
