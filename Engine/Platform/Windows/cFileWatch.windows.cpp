#include "../cFileWatch.h"

#include "../cFileWatchPlatform.h"
#include "../Log.h"
#include "../Os.h"
#include "WindowsApi.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

namespace brenvik
{
	namespace
	{
		// Folders' names too, so that a folder made or removed under a watched one is seen.
		constexpr DWORD WatchedChanges =
			FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

		std::filesystem::path ToPath(const std::string& i_utf8)
		{
			return std::filesystem::path(Windows::AsWide(Os::Utf8ToUtf16(i_utf8.c_str())));
		}

		std::string ToUtf8(const std::filesystem::path& i_path)
		{
			return Os::Utf16ToUtf8(Windows::AsUtf16(i_path.generic_wstring().c_str()));
		}

		// Folders that came or went under the watched ones, dealt with once every answer is read.
		struct sFolderChanges
		{
			std::vector<std::string> made;
			std::vector<std::string> gone;
		};

		// One overlapped ReadDirectoryChangesW per folder, asked again after each answer, as the
		// POSIX half watches each folder: a watch of the whole tree is not told everywhere (Wine).
		struct sFolder
		{
			std::string path;
			HANDLE directory = INVALID_HANDLE_VALUE;
			HANDLE event = nullptr;
			OVERLAPPED overlapped{};
			// A read is under way: closing must cancel it and wait for it before the buffer goes.
			bool isAsking = false;
			alignas(DWORD) std::byte buffer[16 * 1024];
		};

		bool Ask(sFolder& io_folder)
		{
			io_folder.overlapped = {};
			io_folder.overlapped.hEvent = io_folder.event;
			if (!ReadDirectoryChangesW(io_folder.directory, io_folder.buffer, sizeof(io_folder.buffer), FALSE,
					WatchedChanges, nullptr, &io_folder.overlapped, nullptr))
			{
				Log::WriteError("Windows failed to watch the folder %s: %s", io_folder.path.c_str(),
					Os::DescribeSystemError(GetLastError()).c_str());
				return false;
			}
			io_folder.isAsking = true;
			return true;
		}

		void Close(sFolder& io_folder)
		{
			if (io_folder.isAsking)
			{
				CancelIoEx(io_folder.directory, &io_folder.overlapped);
				DWORD size = 0;
				GetOverlappedResult(io_folder.directory, &io_folder.overlapped, &size, TRUE);
				io_folder.isAsking = false;
			}
			if (io_folder.directory != INVALID_HANDLE_VALUE)
			{
				CloseHandle(io_folder.directory);
				io_folder.directory = INVALID_HANDLE_VALUE;
			}
			if (io_folder.event != nullptr)
			{
				CloseHandle(io_folder.event);
				io_folder.event = nullptr;
			}
		}

		bool Open(sFolder& io_folder)
		{
			io_folder.directory = CreateFileW(Windows::AsWide(Os::Utf8ToUtf16(io_folder.path.c_str())),
				FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
				FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
			if (io_folder.directory == INVALID_HANDLE_VALUE)
			{
				Log::WriteError("Windows failed to open the folder %s to watch it: %s", io_folder.path.c_str(),
					Os::DescribeSystemError(GetLastError()).c_str());
				return false;
			}
			io_folder.event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
			if (io_folder.event == nullptr)
			{
				Log::WriteError("Windows failed to create the event of the watch of %s: %s", io_folder.path.c_str(),
					Os::DescribeSystemError(GetLastError()).c_str());
				return false;
			}
			return Ask(io_folder);
		}

		bool IsFinishing(const DWORD i_action)
		{
			return i_action == FILE_ACTION_ADDED || i_action == FILE_ACTION_MODIFIED ||
				i_action == FILE_ACTION_RENAMED_NEW_NAME;
		}

		bool IsArriving(const DWORD i_action)
		{
			return i_action == FILE_ACTION_ADDED || i_action == FILE_ACTION_RENAMED_NEW_NAME;
		}

		bool IsLeaving(const DWORD i_action)
		{
			return i_action == FILE_ACTION_REMOVED || i_action == FILE_ACTION_RENAMED_OLD_NAME;
		}

		void ReadAnswer(const sFolder& i_folder, std::vector<std::string>& io_paths, sFolderChanges& io_changes)
		{
			for (size_t at = 0;;)
			{
				const auto* const entry = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(i_folder.buffer + at);
				const std::u16string name(Windows::AsUtf16(entry->FileName), entry->FileNameLength / sizeof(wchar_t));
				const std::string path = i_folder.path + "/" + Os::Utf16ToUtf8(name.c_str());
				std::error_code error;
				// A folder of its own is no file: it is followed instead.
				const bool isFolder = std::filesystem::is_directory(ToPath(path), error);
				if (IsLeaving(entry->Action))
				{
					io_changes.gone.push_back(path);
				}
				else if (isFolder && IsArriving(entry->Action))
				{
					io_changes.made.push_back(path);
				}
				else if (!isFolder && IsFinishing(entry->Action))
				{
					FileWatch::Platform::AddUnique(io_paths, path);
				}
				if (entry->NextEntryOffset == 0)
				{
					return;
				}
				at += entry->NextEntryOffset;
			}
		}

		// False when the folder's watch has ended (logged).
		bool TakeFolderChanges(sFolder& io_folder, std::vector<std::string>& io_paths, sFolderChanges& io_changes)
		{
			for (;;)
			{
				DWORD size = 0;
				if (!GetOverlappedResult(io_folder.directory, &io_folder.overlapped, &size, FALSE))
				{
					if (GetLastError() == ERROR_IO_INCOMPLETE)
					{
						return true;
					}
					io_folder.isAsking = false;
					Log::WriteError("Windows failed to read the changes of the folder %s: %s", io_folder.path.c_str(),
						Os::DescribeSystemError(GetLastError()).c_str());
					return false;
				}
				io_folder.isAsking = false;
				// 0 bytes: more changed than the buffer holds; those are lost, the watch goes on.
				if (size > 0)
				{
					ReadAnswer(io_folder, io_paths, io_changes);
				}
				if (!Ask(io_folder))
				{
					return false;
				}
			}
		}
	}

	struct cFileWatch::sPlatform
	{
		// Folders never move: a pending read holds a pointer into each.
		std::vector<std::unique_ptr<sFolder>> folders;

		~sPlatform()
		{
			for (const std::unique_ptr<sFolder>& folder : folders)
			{
				Close(*folder);
			}
		}

		bool Add(const std::string& i_path)
		{
			folders.push_back(std::make_unique<sFolder>());
			folders.back()->path = i_path;
			return Open(*folders.back());
		}

		// The folder at i_index was removed, or its watch ended: a folder made in its place is new.
		void Forget(const size_t i_index)
		{
			FileWatch::Platform::ReportRemovedFolder(folders[i_index]->path);
			Close(*folders[i_index]);
			folders.erase(folders.begin() + static_cast<std::ptrdiff_t>(i_index));
		}

		// i_path and every folder under it; closing them lets their removal finish.
		void ForgetUnder(const std::string& i_path)
		{
			for (size_t i = 0; i < folders.size();)
			{
				const std::string& path = folders[i]->path;
				if (path == i_path || path.starts_with(i_path + "/"))
				{
					Forget(i);
					continue;
				}
				++i;
			}
		}

		// Watches a folder made since the start, and what is under it already, whose files were
		// finished before its watch began.
		void Follow(const std::string& i_path, std::vector<std::string>& io_paths)
		{
			if (!Add(i_path))
			{
				Close(*folders.back());
				folders.pop_back();
				return;
			}
			FileWatch::Platform::ReportNewFolder(i_path);
			FileWatch::Platform::AddFoldersUnder(
				ToPath(i_path), i_path.c_str(), "Windows",
				[this](const std::filesystem::path& i_folder) { return Add(ToUtf8(i_folder)); },
				[&io_paths](const std::filesystem::path& i_file)
				{
					FileWatch::Platform::AddUnique(io_paths, ToUtf8(i_file));
					return true;
				});
		}
	};

	// Here, where the platform's state is complete.
	cFileWatch::cFileWatch() = default;

	cFileWatch::~cFileWatch()
	{
		Stop();
	}

	cOutcome cFileWatch::Start(const char* const i_folder)
	{
		Stop();
		auto platform = std::make_unique<sPlatform>();
		if (!platform->Add(i_folder))
		{
			return Outcomes::Failure;
		}
		if (!FileWatch::Platform::AddFoldersUnder(ToPath(i_folder), i_folder, "Windows",
				[&platform](const std::filesystem::path& i_path) { return platform->Add(ToUtf8(i_path)); }))
		{
			return Outcomes::Failure;
		}
		m_platform = std::move(platform);
		return Outcomes::Success;
	}

	void cFileWatch::TakeChanges(std::vector<std::string>& io_paths)
	{
		if (!m_platform)
		{
			return;
		}
		sFolderChanges changes;
		for (size_t i = 0; i < m_platform->folders.size();)
		{
			if (!TakeFolderChanges(*m_platform->folders[i], io_paths, changes))
			{
				m_platform->Forget(i);
				continue;
			}
			++i;
		}
		for (const std::string& path : changes.gone)
		{
			m_platform->ForgetUnder(path);
		}
		for (const std::string& path : changes.made)
		{
			m_platform->Follow(path, io_paths);
		}
	}

	void cFileWatch::Stop()
	{
		m_platform.reset();
	}
}
