// cLiveObjects: every object of one kind that exists, with the file it came from, for the check
// at exit.
//
// An object still listed when the program's static objects are destroyed was never released, a
// defect of the program rather than of its input: the list's destructor writes "Not every <kind>
// was released. The program will now crash!" and one line naming each such object's file, and
// once every kind's list has been checked the process ends abnormally. A list owns nothing and
// must be a static object made before any that may hold one of its objects. Any thread; the lock
// is held only to add, remove, list or check.
#pragma once

#include "cExclusiveLock.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace brenvik
{
	namespace LiveObjects
	{
		// Writes the lines for the files of a kind's unreleased objects; the process ends abnormally once every
		// list has been checked.
		void ReportUnreleased(const char* i_kind, const std::vector<std::string>& i_paths);
	}

	template <typename tObject> class cLiveObjects
	{
	public:
		// i_kind names one object in the lines ("shader", "mesh").
		explicit cLiveObjects(const char* const i_kind) : m_kind(i_kind) {}
		cLiveObjects(const cLiveObjects&) = delete;
		cLiveObjects& operator=(const cLiveObjects&) = delete;

		~cLiveObjects()
		{
			const std::lock_guard guard(m_lock);
			if (m_entries.empty())
			{
				return;
			}
			std::vector<std::string> paths;
			for (auto& entry : m_entries)
			{
				paths.push_back(std::move(entry.second));
			}
			LiveObjects::ReportUnreleased(m_kind, paths);
		}

		// Lists i_object as made from i_path; false, with nothing listed, when there is no memory for it.
		bool Add(const tObject* const i_object, const char* const i_path)
		{
			try
			{
				std::string path(i_path != nullptr ? i_path : "(null)");
				const std::lock_guard guard(m_lock);
				m_entries.emplace_back(i_object, std::move(path));
			}
			catch (const std::bad_alloc&)
			{
				return false;
			}
			return true;
		}

		// Takes the first listing of i_object off; the later ones keep their order.
		void Remove(const tObject* const i_object)
		{
			const std::lock_guard guard(m_lock);
			const auto found = std::find_if(m_entries.begin(), m_entries.end(),
				[i_object](const auto& i_entry) { return i_entry.first == i_object; });
			if (found != m_entries.end())
			{
				m_entries.erase(found);
			}
		}

		size_t Count() const
		{
			const std::lock_guard guard(m_lock);
			return m_entries.size();
		}
		// The objects listed, in the order they were listed.
		std::vector<const tObject*> List() const
		{
			const std::lock_guard guard(m_lock);
			std::vector<const tObject*> objects;
			for (const auto& entry : m_entries)
			{
				objects.push_back(entry.first);
			}
			return objects;
		}

	private:
		const char* m_kind;
		mutable Sync::cExclusiveLock m_lock;
		// A node per object, so that every listing allocates the same and its removal gives all of it back.
		std::list<std::pair<const tObject*, std::string>> m_entries;
	};
}
