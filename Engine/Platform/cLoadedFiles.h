// cLoadedFiles: which objects of one kind were loaded from which file, so that a changed file
// can be loaded again into the objects made from it (live reload).
//
// Kept only once enabled: a run without live reload records nothing. It owns nothing: an object
// is added when its load succeeds and removed before it is destroyed. Any thread; the lock is
// recursive, so an object made or destroyed while ForEach runs (a reload's temporary) may add or
// remove itself.
#pragma once

#include "cOutcome.h"

#include <atomic>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace brenvik
{
	template <typename tObject> class cLoadedFiles
	{
	public:
		// Call before the loads that are to be recorded.
		void Enable() { m_isEnabled.store(true, std::memory_order_relaxed); }
		bool IsEnabled() const { return m_isEnabled.load(std::memory_order_relaxed); }

		// Records i_object as loaded from i_path; without memory for it the object is only never reloaded.
		void Add(const char* const i_path, tObject* const i_object)
		{
			if (!IsEnabled() || i_path == nullptr)
			{
				return;
			}
			const std::lock_guard lock(m_lock);
			try
			{
				m_objects.emplace_back(i_path, i_object);
			}
			catch (const std::bad_alloc&)
			{
			}
		}

		// Forgets every record of i_object.
		void Remove(const tObject* const i_object)
		{
			if (!IsEnabled())
			{
				return;
			}
			const std::lock_guard lock(m_lock);
			std::erase_if(m_objects, [i_object](const auto& i_entry) { return i_entry.second == i_object; });
		}

		// Calls i_visit(object) for each object loaded from exactly i_path, in load order, with the lock
		// held so that none is destroyed meanwhile; the number of calls.
		template <typename tVisit> size_t ForEach(const char* const i_path, tVisit&& i_visit)
		{
			const std::lock_guard lock(m_lock);
			size_t count = 0;
			for (size_t i = 0; i < m_objects.size(); ++i)
			{
				if (m_objects[i].first == i_path)
				{
					i_visit(*m_objects[i].second);
					++count;
				}
			}
			return count;
		}

		// Loads through i_load(i_path, o_object) and records the object when that succeeds; the load's outcome.
		template <typename tLoad> cOutcome LoadAndAdd(const char* const i_path, tObject*& o_object, tLoad&& i_load)
		{
			const cOutcome outcome = i_load(i_path, o_object);
			if (outcome)
			{
				Add(i_path, o_object);
			}
			return outcome;
		}

		// For each object loaded from i_path: i_loadFresh(object, fresh) makes a fresh one, i_adopt(object,
		// fresh) moves its contents into the object (the fresh one leaves with the old), and the fresh one is
		// given back. Stops at the first failure and passes it on; o_count: the objects reloaded.
		template <typename tLoadFresh, typename tAdopt>
		cOutcome Reload(const char* const i_path, size_t& o_count, tLoadFresh&& i_loadFresh, tAdopt&& i_adopt)
		{
			o_count = 0;
			cOutcome result = Outcomes::Success;
			ForEach(i_path,
				[&](tObject& io_object)
				{
					tObject* fresh = nullptr;
					if (!result || !(result = i_loadFresh(io_object, fresh)))
					{
						return;
					}
					result = i_adopt(io_object, *fresh);
					fresh->DecrementReferenceCount();
					if (result)
					{
						++o_count;
					}
				});
			return result;
		}

	private:
		std::atomic<bool> m_isEnabled = false;
		std::recursive_mutex m_lock;
		std::vector<std::pair<std::string, tObject*>> m_objects;
	};
}
