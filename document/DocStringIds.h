#pragma once
// String ids of the texts that the document and its file operations use.

#include <cstdint>

inline constexpr uint32_t kIdsZvdFilter = 620;        // "ZVD File (*.ZVD)|*.ZVD||"
inline constexpr uint32_t kIdsZvpFilter = 626;        // "ZVP File (*.ZVP)|*.ZVP||"
inline constexpr uint32_t kIdsZvdExtension = 630;     // ".ZVD", documents
inline constexpr uint32_t kIdsDxfExtension = 631;     // ".DXF", drawing-exchange files
inline constexpr uint32_t kIdsZvtExtension = 632;     // ".ZVT", templates
inline constexpr uint32_t kIdsWmfExtension = 633;     // ".WMF", metafiles the start-up converts
inline constexpr uint32_t kIdsConExtension = 643;     // ".CON", condition sheets
inline constexpr uint32_t kIdsYwsExtension = 644;     // ".YWS", templates and shapes of the picker
inline constexpr uint32_t kIdsZvpExtension = 645;     // ".ZVP", memory-card files
inline constexpr uint32_t kIdsLoadingFile = 1206;     // "Loading file %s (Press ESC key to cancel)"
inline constexpr uint32_t kIdsWritingFile = 1207;     // "Writing -  %s"
inline constexpr uint32_t kIdsSaveToCardTitle = 1502; // "Save to SD Card"
inline constexpr uint32_t kIdsFormatNotSupported = 1623;
inline constexpr uint32_t kIdsUnusableCharacters = 1676; // "Contains characters that cannot be used."
inline constexpr uint32_t kIdsSaveAsTitle = 61441;       // "Save As"
inline constexpr uint32_t kIdsAskToSaveChanges = 61699;  // "Save changes to %1?"
