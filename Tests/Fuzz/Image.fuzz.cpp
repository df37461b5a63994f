// Any bytes as a .image file: a clean failure with its line, or an image whose size is the
// header's and whose pixels are the rest of the file.
#include "FuzzSupport.h"

#include <Graphics/ImageFile.h>

#include <cstring>

namespace
{
	using namespace brenvik;

	constexpr const char* InputPath = "input.image";
}

extern "C" int LLVMFuzzerInitialize(int* const io_argc, char*** const io_argv)
{
	Fuzz::Prepare("image", io_argc, io_argv);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const i_data, const size_t i_size)
{
	Fuzz::WriteInput(InputPath, i_data, i_size);
	Fuzz::ResetLineCount();
	ImageFile::sImage image;
	const cOutcome outcome = ImageFile::Load(InputPath, image);
	Fuzz::RequireLoggedFailure(outcome, "ImageFile::Load");
	if (!outcome)
	{
		Fuzz::Require(image.pixels.empty() && image.width == 0, "a refused image file left an image behind");
		return 0;
	}
	Fuzz::Require(image.width >= 1 && image.width <= ImageFile::LargestEdge && image.height >= 1 &&
			image.height <= ImageFile::LargestEdge,
		"a loaded image has a size out of range");
	Fuzz::Require(image.pixels.size() == size_t{image.width} * image.height * 4 &&
			i_size == ImageFile::HeaderSize + image.pixels.size() &&
			std::memcmp(image.pixels.data(), i_data + ImageFile::HeaderSize, image.pixels.size()) == 0,
		"a loaded image's pixels are not its file's");
	return 0;
}
