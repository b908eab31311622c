#pragma once
// Everything a game sequence needs: tasks, waits, wait-for-all, StartTask.

#include "engine/tasks/start_task.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_scheduler.h"
#include "engine/tasks/task_service.h"
#include "engine/tasks/wait.h"
#include "engine/tasks/when_all.h"
