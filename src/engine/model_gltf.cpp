// The one translation unit that compiles the glTF reader. Images and the file system are left
// out: a model carries its colours in its vertices, and a buffer outside the file is refused.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <fstream>  // the writer, never called, still names file streams

#include "engine/model_gltf.h"
