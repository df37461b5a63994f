// Every file the game loads, missing or damaged in turn, in a copy of its data: each start fails
// with the line that names the file, the initialisation message box, exit code 1 and a full
// clean-up, except where the format cannot notice the change; a sound is not essential, so its
// line is written and the game plays on. The cases come from the built data folder, so a new
// asset is swept without a change here.
#include "cGameDirectory.h"

#include <Platform/Os.h>
#include <Platform/UserMessage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace brenvik
{
	namespace
	{
		enum class eChange
		{
			Missing,
			Truncated,
			Longer,
			// Changes of one field, for the formats that have such a field.
			BadVersion,
			IndexOutOfRange,
		};

		struct sBadFile
		{
			// Relative to data/.
			std::string path;
			eChange change;
		};

		const char* GetChangeName(const eChange i_change)
		{
			switch (i_change)
			{
			case eChange::Missing: return "Missing";
			case eChange::Truncated: return "Truncated";
			case eChange::Longer: return "Longer";
			case eChange::BadVersion: return "BadVersion";
			default: return "IndexOutOfRange";
			}
		}

		uint16_t ReadU16(const std::string& i_bytes, const size_t i_offset)
		{
			return static_cast<uint16_t>(
				static_cast<uint8_t>(i_bytes[i_offset]) | (static_cast<uint8_t>(i_bytes[i_offset + 1]) << 8));
		}

		void WriteU16(std::string& io_bytes, const size_t i_offset, const uint16_t i_value)
		{
			io_bytes[i_offset] = static_cast<char>(i_value & 0xFF);
			io_bytes[i_offset + 1] = static_cast<char>(i_value >> 8);
		}

		// The changed file and the line its loader must write about it; an empty line when the format cannot
		// notice the change and the start succeeds.
		struct sDamage
		{
			std::string bytes;
			std::string line;
		};

		// A format: how its loader names a file it cannot read or whose size is wrong, and the field changes
		// it has. A null function means the format has no such check.
		struct sFormat
		{
			const char* suffix;
			std::string (*describeUnreadable)(const std::string& i_path, const std::string& i_readerText);
			std::string (*describeWrongSize)(const std::string& i_path, const std::string& i_bytes);
			sDamage (*changeVersion)(const std::string& i_path, std::string i_bytes);
			sDamage (*changeIndex)(const std::string& i_path, std::string i_bytes);
			// Whether the game can start without the file.
			bool isEssential = true;
		};

		const sFormat Formats[] = {
			{".ttf",
				[](const std::string& i_path, const std::string& i_readerText)
				{ return "Failed to load the font file " + i_path + ": " + i_readerText; },
				// Its tables say where they end; the last byte of this one is padding, and bytes after them are unread.
				[](const std::string&, const std::string&) { return std::string(); }, nullptr, nullptr},
			{"shaders/vertex/vertexInputLayout_mesh.shader",
				[](const std::string&, const std::string& i_readerText)
				{ return "A vertex input layout shader couldn't be loaded: " + i_readerText; },
				nullptr, nullptr, nullptr},
			{".shader",
				[](const std::string& i_path, const std::string& i_readerText)
				{ return "Failed to load shader from file " + i_path + ": " + i_readerText; },
				nullptr, nullptr, nullptr},
			{".meshbin",
				[](const std::string& i_path, const std::string& i_readerText)
				{ return "Failed to load the mesh file " + i_path + ": " + i_readerText; },
				[](const std::string& i_path, const std::string& i_bytes)
				{
					return "The mesh file " + i_path + " is " + std::to_string(i_bytes.size()) +
						" bytes, which doesn't match its " + std::to_string(ReadU16(i_bytes, 0)) + " vertices and " +
						std::to_string(ReadU16(i_bytes, 2)) + " indices";
				},
				nullptr,
				[](const std::string& i_path, std::string i_bytes)
				{
					// The first index names the vertex just past the last.
					const uint16_t vertexCount = ReadU16(i_bytes, 0);
					WriteU16(i_bytes, 4 + 16 * static_cast<size_t>(vertexCount), vertexCount);
					return sDamage{i_bytes,
						"The mesh file " + i_path + " has the index " + std::to_string(vertexCount) +
							" at position 0, which isn't below its " + std::to_string(vertexCount) + " vertices"};
				}},
			{".bincollider",
				[](const std::string& i_path, const std::string& i_readerText)
				{ return "Failed to load the collider file \"" + i_path + "\": " + i_readerText; },
				[](const std::string& i_path, const std::string& i_bytes)
				{
					return "The collider file \"" + i_path + "\" is " + std::to_string(i_bytes.size()) +
						" bytes, but a built collider is always 32 bytes";
				},
				nullptr,
				[](const std::string& i_path, std::string i_bytes)
				{
					i_bytes[29] = static_cast<char>(0xFF);
					return sDamage{i_bytes,
						"The collider file \"" + i_path +
							"\" is invalid: its layer isn't in the game's layers file (it was built with a different "
							"layers file: build the game's assets again)"};
				}},
			{".binlayers",
				[](const std::string& i_path, const std::string& i_readerText)
				{ return "Failed to load the collision layers file \"" + i_path + "\": " + i_readerText; },
				[](const std::string& i_path, const std::string&)
				{
					// Both ways the last byte stops being the terminating NUL of the last name.
					return "The collision layers file \"" + i_path +
						"\" is invalid: the last layer name isn't terminated";
				},
				nullptr,
				[](const std::string& i_path, std::string i_bytes)
				{
					// The first layer's mask names layer 31, which the game's file does not have.
					i_bytes[4 + 3] = static_cast<char>(i_bytes[4 + 3] | 0x80);
					return sDamage{i_bytes,
						"The collision layers file \"" + i_path +
							"\" is invalid: a layer interacts with a layer that doesn't exist"};
				}},
			{".fsmbin",
				[](const std::string& i_path, const std::string& i_readerText)
				{ return "Failed to load the state machine file " + i_path + ": " + i_readerText; },
				[](const std::string& i_path, const std::string& i_bytes)
				{
					return "The state machine file " + i_path + " is " + std::to_string(i_bytes.size()) +
						" bytes, which doesn't match the counts in its header";
				},
				[](const std::string& i_path, std::string i_bytes)
				{
					WriteU16(i_bytes, 0, 2);
					return sDamage{i_bytes,
						"The state machine file " + i_path +
							" has version 2, but this version of the engine can only load version 1 (build the "
							"assets again)"};
				},
				[](const std::string& i_path, std::string i_bytes)
				{
					// The initial state is the one past the last.
					WriteU16(i_bytes, 10, ReadU16(i_bytes, 4));
					return sDamage{
						i_bytes, "The state machine file " + i_path + " is invalid: the initial state doesn't exist"};
				}},
			{".coursebin",
				[](const std::string& i_path, const std::string&)
				{
					const std::string name = std::filesystem::path(i_path).stem().string();
					return "There is no course \"" + name + "\": the file " + i_path + " doesn't exist";
				},
				[](const std::string& i_path, const std::string& i_bytes)
				{
					return "The course file " + i_path + " is " + std::to_string(i_bytes.size()) +
						" bytes, which doesn't match the counts in its header";
				},
				[](const std::string& i_path, std::string i_bytes)
				{
					WriteU16(i_bytes, 4, 1);
					return sDamage{i_bytes,
						"The course file " + i_path +
							" has version 1, but this version of the game can only load version 2 (build the assets "
							"again)"};
				},
				[](const std::string& i_path, std::string i_bytes)
				{
					// The name's text begins past the end of the block.
					i_bytes[40 + 3] = static_cast<char>(0x7F);
					return sDamage{i_bytes,
						"The course file " + i_path +
							" is invalid: its name or its replay's isn't a text of its block"};
				}},
			{".wav",
				[](const std::string& i_path, const std::string& i_readerText)
				{ return "Failed to load the sound file " + i_path + ": " + i_readerText; },
				[](const std::string& i_path, const std::string& i_bytes)
				{
					// A byte more or less: half a sample either way.
					return "The sound file " + i_path + " is " + std::to_string(i_bytes.size()) +
						" bytes, which leaves half a 16-bit sample";
				},
				nullptr, nullptr, false},
		};

		// Folders and files of data/ that a start does not read.
		const char* const FoldersNotLoaded[] = {"replays"};
		const char* const FilesNotLoaded[] = {"fonts/LICENSE-DejaVu.txt"};
		// Folders whose files one loader reads alike and none of which stops a start: the first file
		// stands for them all (the loader's own tests take its checks one by one).
		const char* const FoldersSweptByOneFile[] = {"sounds"};

		// Whether an earlier file (by name) of a folder swept by one file is already swept.
		bool IsSweptByAnother(const sBadFile& i_case, const std::vector<sBadFile>& i_sorted)
		{
			for (const char* const folder : FoldersSweptByOneFile)
			{
				const std::string prefix = std::string(folder) + "/";
				if (i_case.path.starts_with(prefix))
				{
					const auto first = std::find_if(i_sorted.begin(), i_sorted.end(),
						[&](const sBadFile& i_other) { return i_other.path.starts_with(prefix); });
					return first->path != i_case.path;
				}
			}
			return false;
		}

		const sFormat* FindFormat(const std::string& i_path)
		{
			for (const sFormat& format : Formats)
			{
				if (i_path.ends_with(format.suffix))
				{
					return &format;
				}
			}
			return nullptr;
		}

		bool IsLoaded(const std::string& i_path)
		{
			// A start plays the default course alone.
			if (i_path.starts_with("courses/") && i_path != "courses/rooftops.coursebin")
			{
				return false;
			}
			for (const char* const file : FilesNotLoaded)
			{
				if (i_path == file)
				{
					return false;
				}
			}
			for (const char* const folder : FoldersNotLoaded)
			{
				if (i_path.starts_with(std::string(folder) + "/"))
				{
					return false;
				}
			}
			return true;
		}

		std::vector<sBadFile> MakeBadFiles()
		{
			std::vector<sBadFile> cases;
			const std::filesystem::path data = BRENVIK_DATA_PARENT "/data";
			std::error_code error;
			for (auto entry = std::filesystem::recursive_directory_iterator(data, error);
				 !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
			{
				const std::string path = std::filesystem::relative(entry->path(), data).generic_string();
				if (!entry->is_regular_file() || !IsLoaded(path))
				{
					continue;
				}
				for (const eChange change : {eChange::Missing, eChange::Truncated, eChange::Longer})
				{
					cases.push_back({path, change});
				}
				const sFormat* const format = FindFormat(path);
				if (format && format->changeVersion)
				{
					cases.push_back({path, eChange::BadVersion});
				}
				if (format && format->changeIndex)
				{
					cases.push_back({path, eChange::IndexOutOfRange});
				}
			}
			std::sort(cases.begin(), cases.end(),
				[](const sBadFile& i_a, const sBadFile& i_b)
				{ return i_a.path != i_b.path ? i_a.path < i_b.path : i_a.change < i_b.change; });
			const std::vector<sBadFile> sorted = cases;
			std::erase_if(cases, [&](const sBadFile& i_case) { return IsSweptByAnother(i_case, sorted); });
			return cases;
		}

		std::string DescribeReadFailure(const std::string& i_path)
		{
			sFileContents file;
			std::string text;
			EXPECT_FALSE(Os::ReadWholeFile(i_path.c_str(), file, &text).Succeeded()) << i_path;
			file.Free();
			return text;
		}

		// Changes the file in the copied data/ and gives the line its loader must write (empty: none, the start
		// succeeds).
		std::string Damage(const Testing::cGameDirectory& i_directory, const sBadFile& i_case)
		{
			const std::string path = "data/" + i_case.path;
			const sFormat* const format = FindFormat(i_case.path);
			EXPECT_NE(format, nullptr) << "no format is known for " << path << ": add it to the table";
			const std::string bytes = i_directory.ReadFile(path);
			if (format == nullptr || bytes.empty())
			{
				ADD_FAILURE() << path << " is empty or unknown";
				return "";
			}
			if (i_case.change == eChange::Missing)
			{
				i_directory.RemoveDataFile(i_case.path);
				return format->describeUnreadable(path, DescribeReadFailure(path));
			}
			if (i_case.change == eChange::Truncated || i_case.change == eChange::Longer)
			{
				const std::string changed =
					i_case.change == eChange::Truncated ? bytes.substr(0, bytes.size() - 1) : bytes + "\n";
				i_directory.WriteDataFile(i_case.path, changed);
				if (format->describeWrongSize == nullptr)
				{
					// Shader text: a final newline more or less changes nothing.
					EXPECT_EQ(bytes.back(), '\n') << path << " should end with a newline";
					return "";
				}
				return format->describeWrongSize(path, changed);
			}
			const sDamage damage = i_case.change == eChange::BadVersion ? format->changeVersion(path, bytes)
																		: format->changeIndex(path, bytes);
			i_directory.WriteDataFile(i_case.path, damage.bytes);
			return damage.line;
		}

		// Runs the program in the current directory with no display, for one frame; its exit code.
		// A start that fails draws nothing, so the driver's compiled shaders, whose allocations
		// LeakSanitizer cannot trace, never run: there the leak check of an ASan build is turned
		// back on, and a leak ends the program with another exit code than 1.
		int RunOneFrame(const bool i_isFailureExpected)
		{
			const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") +
				(i_isFailureExpected ? "ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=1\" " : "") + PARVELLE_PATH +
				" --no-records --headless --frames 1 2>stderr.txt";
			const int status = std::system(command.c_str());
			return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}

		void PrintTo(const sBadFile& i_case, std::ostream* const o_stream)
		{
			*o_stream << "data/" << i_case.path << " " << GetChangeName(i_case.change);
		}

		class BadFiles : public testing::TestWithParam<sBadFile>
		{
		};
	}

	TEST_P(BadFiles, EachStartFailsWithTheLineThatNamesTheFileAndCleansUp)
	{
		const Testing::cGameDirectory directory(Testing::cGameDirectory::eData::Copied);
		const std::string line = Damage(directory, GetParam());
		ASSERT_FALSE(HasFailure());
		const sFormat* const format = FindFormat(GetParam().path);
		const bool isEssential = format == nullptr || format->isEssential;
		const int exitCode = RunOneFrame(!line.empty() && isEssential);
		const std::string log = directory.ReadFile("brenvik.log");
		const std::string errors = directory.ReadFile("stderr.txt");
		EXPECT_NE(log.find("\nParvelle cleaned up successfully\n"), std::string::npos) << log;
		EXPECT_TRUE(log.ends_with("\nClosing log file\n")) << log;
		if (!line.empty() && !isEssential)
		{
			EXPECT_EQ(exitCode, 0) << log << errors;
			EXPECT_NE(log.find("\n" + line + "\n"), std::string::npos) << line << "\n" << log;
			EXPECT_EQ(log.find("Initialization failed"), std::string::npos) << log;
			return;
		}
		if (line.empty())
		{
			EXPECT_EQ(exitCode, 0) << log << errors;
			EXPECT_EQ(log.find("Initialization failed"), std::string::npos);
			return;
		}
		EXPECT_EQ(exitCode, 1) << errors;
		EXPECT_NE(log.find("\n" + line + "\n"), std::string::npos) << line << "\n" << log;
		// The message box, as a run without a display writes it.
		EXPECT_NE(errors.find(std::string(UserMessage::Caption) +
					  ": Initialization failed! (Check the log file for details.) This program will now exit.\n"
					  "The first error in the log: " +
					  line + "\nThe log file is " + directory.GetPath() + "/brenvik.log\n"),
			std::string::npos)
			<< errors;
	}

	INSTANTIATE_TEST_SUITE_P(Data, BadFiles, testing::ValuesIn(MakeBadFiles()),
		[](const testing::TestParamInfo<sBadFile>& i_info)
		{
			std::string name = i_info.param.path;
			for (char& character : name)
			{
				character = std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
			}
			return name + "_" + GetChangeName(i_info.param.change);
		});
}
