module bank_queue_sim
  implicit none
  private
  public :: sim_result, simulate, ring_queue, q_push, q_pop, q_len
  integer, parameter :: qcap = 64

  type ring_queue
    integer :: head = 1, tail = 0, n = 0
    real :: arrival(qcap)
  end type ring_queue

  type sim_result
    integer :: arrived = 0, served = 0, balked = 0, max_len = 0
    real :: total_wait = 0.0, busy_time = 0.0, clock = 0.0
  end type sim_result

contains

  subroutine q_push(q, t, ok)
    type(ring_queue), intent(inout) :: q
    real, intent(in) :: t
    logical, intent(out) :: ok
    ok = q%n < qcap
    if (.not. ok) return
    q%tail = modulo(q%tail, qcap) + 1
    q%arrival(q%tail) = t
    q%n = q%n + 1
  end subroutine q_push

  real function q_pop(q)
    type(ring_queue), intent(inout) :: q
    q_pop = q%arrival(q%head)
    q%head = modulo(q%head, qcap) + 1
    q%n = q%n - 1
  end function q_pop

  integer function q_len(q)
    type(ring_queue), intent(in) :: q
    q_len = q%n
  end function q_len

  real function expo(rate)
    real, intent(in) :: rate
    real :: u
    call random_number(u)
    expo = -log(1.0 - u) / rate
  end function expo

  ! single-server queue with several tellers; customers balk when the line is long
  function simulate(ncust, lambda, mu, ntell, balk_at) result(res)
    integer, intent(in) :: ncust, ntell, balk_at
    real, intent(in) :: lambda, mu
    type(sim_result) :: res
    type(ring_queue) :: line
    real :: next_arrival, free_at(ntell), t, start
    integer :: tl
    logical :: ok
    free_at = 0.0
    next_arrival = expo(lambda)
    do while (res%arrived < ncust)
      t = next_arrival
      res%arrived = res%arrived + 1
      ! start service of queued customers whose teller freed before t
      call drain(t)
      if (q_len(line) >= balk_at) then
        res%balked = res%balked + 1
      else
        call q_push(line, t, ok)
        if (.not. ok) res%balked = res%balked + 1
      end if
      res%max_len = max(res%max_len, q_len(line))
      next_arrival = t + expo(lambda)
    end do
    call drain(huge(1.0))
    res%clock = maxval(free_at)
  contains
    subroutine drain(limit)
      real, intent(in) :: limit
      real :: s, arr
      do while (q_len(line) > 0)
        tl = minloc(free_at, dim=1)
        if (free_at(tl) > limit) exit
        start = max(free_at(tl), line%arrival(line%head))
        if (start > limit) exit
        arr = q_pop(line)
        res%total_wait = res%total_wait + (start - arr)
        s = expo(mu)
        res%busy_time = res%busy_time + s
        free_at(tl) = start + s
        res%served = res%served + 1
      end do
    end subroutine drain
  end function simulate
end module bank_queue_sim
