// The inner driver rundrv: per source the preprocessor (when asked), the
// compiler rzq_comp and the assembler (for MASM text); then the linker with
// the console run-time set and the start-up object, and dbgjoin after a
// successful link with debug information. Its exit status is the highest
// status of the tools it ran.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/options.h"

namespace rzq::drv {

// The compiler's command line (program name not included) for the source
// number index (0 first) read from input, writing object.
std::vector<std::string> compiler_arguments(const DriverOptions& options,
                                            const std::string& command_name, std::size_t index,
                                            bool free_form, bool preprocessed,
                                            const std::string& input, const std::string& object);

// The run-time files of the link in library_dir: the chosen set's import
// libraries, or its static libraries from library_dir/static, and for a
// program its start-up (rzv_xrt0.lib, inside the static I/O library with
// -static; rzv_wapp.lib and its resources for the window set).
std::vector<std::string> runtime_link_files(const DriverOptions& options,
                                            const std::string& library_dir);

// The linker's command line for these objects (user objects and libraries
// first, the run-time files after them).
std::vector<std::string> linker_arguments(const DriverOptions& options,
                                          const std::vector<std::string>& objects,
                                          const std::string& image,
                                          const std::vector<std::string>& runtime_files);

// The object a source compiles to, and the image a link writes.
std::string object_name(const DriverOptions& options, const std::string& source);
std::string image_name(const DriverOptions& options);

// Two different sources that compile to one object, or a source whose
// object is a named input object (the compile would overwrite it).
struct ObjectClash {
    std::string source, other, object;
    bool other_is_input = false;
};
std::optional<ObjectClash> object_clash(const DriverOptions& options);

// The import library the linker writes beside the image (its name with the
// .lib ending), when that is the image itself or one of the input files.
struct ImportLibraryClash {
    std::string library, image;
    bool is_image = false;
};
std::optional<ImportLibraryClash> import_library_clash(const DriverOptions& options);

// The directory of the run-time libraries: "../lib" or, in the build tree,
// "../win32/lib" beside the driver's directory (the first that holds the
// console set's I/O library); "../lib" when neither does.
std::string runtime_library_directory();

int rundrv_main(int argc, char** argv);

}  // namespace rzq::drv
