// The atlas text (atlas.tsv, written by tools/atlas/make_atlas.js) is assembled
// into the program as it is, with a name for its start and its end.
#ifndef VELMAROON_ATLAS_FILE
#error "VELMAROON_ATLAS_FILE must name the atlas data file"
#endif

__asm__(".section .rodata.velmaroon_atlas,\"a\",@progbits\n"
        ".global velmaroonAtlasData\n"
        ".type velmaroonAtlasData, @object\n"
        "velmaroonAtlasData:\n"
        ".incbin \"" VELMAROON_ATLAS_FILE "\"\n"
        ".global velmaroonAtlasDataEnd\n"
        ".type velmaroonAtlasDataEnd, @object\n"
        "velmaroonAtlasDataEnd:\n"
        ".byte 0\n"
        ".previous\n");
