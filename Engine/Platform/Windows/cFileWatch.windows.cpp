#include "../cFileWatch.h"

#include "../Log.h"
#include "../Os.h"
#include "WindowsApi.h"

#include <algorithm>
#include <cstddef>

namespace brenvik
{
	// One overlapped ReadDirectoryChangesW over the whole tree, asked again after each answer; a
	// file counts as finished when it is modified, made or renamed into place.
	struct cFileWatch::sPlatform
	{
		std::string folder;
		HANDLE directory = INVALID_HANDLE_VALUE;
		HANDLE event = nullptr;
		OVERLAPPED overlapped{};
		// A read is under way: Stop must cancel it and wait for it before the buffer goes.
		bool isAsking = false;
		alignas(DWORD) std::byte buffer[32 * 1024];
	};

	namespace
	{
		constexpr DWORD WatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

		bool Ask(cFileWatch::sPlatform& io_platform)
		{
			io_platform.overlapped = {};
			io_platform.overlapped.hEvent = io_platform.event;
			if (!ReadDirectoryChangesW(io_platform.directory, io_platform.buffer, sizeof(io_platform.buffer), TRUE,
					WatchedChanges, nullptr, &io_platform.overlapped, nullptr))
			{
				Log::WriteError("Windows failed to watch the folder %s: %s", io_platform.folder.c_str(),
					Os::DescribeSystemError(GetLastError()).c_str());
				return false;
			}
			io_platform.isAsking = true;
			return true;
		}

		bool IsFinishing(const DWORD i_action)
		{
			return i_action == FILE_ACTION_ADDED || i_action == FILE_ACTION_MODIFIED ||
				i_action == FILE_ACTION_RENAMED_NEW_NAME;
		}

		void AddUnique(std::vector<std::string>& io_paths, std::string i_path)
		{
			if (std::find(io_paths.begin(), io_paths.end(), i_path) == io_paths.end())
			{
				io_paths.push_back(std::move(i_path));
			}
		}

		void ReadAnswer(const cFileWatch::sPlatform& i_platform, std::vector<std::string>& io_paths)
		{
			for (size_t at = 0;;)
			{
				const auto* const entry = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(i_platform.buffer + at);
				if (IsFinishing(entry->Action))
				{
					const std::u16string name(
						Windows::AsUtf16(entry->FileName), entry->FileNameLength / sizeof(wchar_t));
					std::string path = i_platform.folder + "/" + Os::Utf16ToUtf8(name.c_str());
					std::replace(path.begin(), path.end(), '\\', '/');
					AddUnique(io_paths, std::move(path));
				}
				if (entry->NextEntryOffset == 0)
				{
					return;
				}
				at += entry->NextEntryOffset;
			}
		}
	}

	cFileWatch::cFileWatch() = default;

	cFileWatch::~cFileWatch()
	{
		Stop();
	}

	cOutcome cFileWatch::Start(const char* const i_folder)
	{
		Stop();
		auto platform = std::make_unique<sPlatform>();
		platform->folder = i_folder;
		platform->directory = CreateFileW(Windows::AsWide(Os::Utf8ToUtf16(i_folder)), FILE_LIST_DIRECTORY,
			FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
			FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
		if (platform->directory == INVALID_HANDLE_VALUE)
		{
			Log::WriteError("Windows failed to open the folder %s to watch it: %s", i_folder,
				Os::DescribeSystemError(GetLastError()).c_str());
			return Outcomes::Failure;
		}
		platform->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
		m_platform = std::move(platform);
		if (m_platform->event == nullptr)
		{
			Log::WriteError("Windows failed to create the event of the watch of %s: %s", i_folder,
				Os::DescribeSystemError(GetLastError()).c_str());
			Stop();
			return Outcomes::Failure;
		}
		if (!Ask(*m_platform))
		{
			Stop();
			return Outcomes::Failure;
		}
		return Outcomes::Success;
	}

	void cFileWatch::TakeChanges(std::vector<std::string>& io_paths)
	{
		while (m_platform)
		{
			DWORD size = 0;
			if (!GetOverlappedResult(m_platform->directory, &m_platform->overlapped, &size, FALSE))
			{
				if (GetLastError() != ERROR_IO_INCOMPLETE)
				{
					Log::WriteError("Windows failed to read the changes of the folder %s: %s",
						m_platform->folder.c_str(), Os::DescribeSystemError(GetLastError()).c_str());
					Stop();
				}
				return;
			}
			m_platform->isAsking = false;
			// 0 bytes: more changed than the buffer holds; those are lost, the watch goes on.
			if (size > 0)
			{
				ReadAnswer(*m_platform, io_paths);
			}
			if (!Ask(*m_platform))
			{
				Stop();
			}
		}
	}

	void cFileWatch::Stop()
	{
		if (!m_platform)
		{
			return;
		}
		if (m_platform->isAsking)
		{
			CancelIoEx(m_platform->directory, nullptr);
			DWORD size = 0;
			GetOverlappedResult(m_platform->directory, &m_platform->overlapped, &size, TRUE);
		}
		if (m_platform->directory != INVALID_HANDLE_VALUE)
		{
			CloseHandle(m_platform->directory);
		}
		if (m_platform->event != nullptr)
		{
			CloseHandle(m_platform->event);
		}
		m_platform.reset();
	}

	bool cFileWatch::IsWatching() const
	{
		return m_platform != nullptr;
	}
}
