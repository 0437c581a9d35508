! Single-server queue with an event list kept sorted by insertion; arrivals and
! service times from a fixed linear congruential generator
module events
  implicit none
  integer, parameter :: arrive = 1, depart = 2, maxev = 64, i8 = selected_int_kind(18)
  type event
    real :: time = 0.0
    integer :: kind = 0
    integer :: customer = 0
  end type event
  type event_list
    type(event) :: e(maxev)
    integer :: n = 0
  end type event_list
  integer, save :: seed = 12345
contains
  real function uniform()
    seed = int(mod(int(seed, i8) * 16807_i8, 2147483647_i8))
    uniform = real(seed) / 2147483647.0
  end function uniform

  real function expo(mean)
    real, intent(in) :: mean
    expo = -mean * log(1.0 - uniform())
  end function expo

  subroutine schedule(list, ev)
    type(event_list), intent(inout) :: list
    type(event), intent(in) :: ev
    integer :: i
    i = list%n
    do while (i >= 1)
      if (list%e(i)%time <= ev%time) exit
      list%e(i + 1) = list%e(i)
      i = i - 1
    end do
    list%e(i + 1) = ev
    list%n = list%n + 1
  end subroutine schedule

  function next_event(list) result(ev)
    type(event_list), intent(inout) :: list
    type(event) :: ev
    ev = list%e(1)
    list%e(1:list%n - 1) = list%e(2:list%n)
    list%n = list%n - 1
  end function next_event
end module events

program queue_event_list_sim
  use events
  implicit none
  type(event_list) :: fel
  type(event) :: ev
  integer, parameter :: ncust = 200
  real :: arrival(ncust), start(ncust), finish(ncust)
  real :: now, busy, last, area, waits(ncust)
  integer :: inq, served, arrived, queue(ncust), qhead, qtail, maxq, i
  logical :: server_busy
  integer :: hist(0:5)

  seed = 12345
  now = 0.0; busy = 0.0; last = 0.0; area = 0.0
  inq = 0; served = 0; arrived = 1; qhead = 1; qtail = 0; maxq = 0
  server_busy = .false.
  call schedule(fel, event(expo(1.0), arrive, 1))
  do while (fel%n > 0)
    ev = next_event(fel)
    area = area + inq * (ev%time - last)
    if (server_busy) busy = busy + (ev%time - last)
    last = ev%time
    now = ev%time
    select case (ev%kind)
    case (arrive)
      arrival(ev%customer) = now
      if (arrived < ncust) then
        arrived = arrived + 1
        call schedule(fel, event(now + expo(1.0), arrive, arrived))
      end if
      if (server_busy) then
        qtail = qtail + 1; queue(qtail) = ev%customer
        inq = inq + 1; maxq = max(maxq, inq)
      else
        server_busy = .true.
        start(ev%customer) = now
        call schedule(fel, event(now + expo(0.8), depart, ev%customer))
      end if
    case (depart)
      finish(ev%customer) = now
      served = served + 1
      if (inq > 0) then
        i = queue(qhead); qhead = qhead + 1; inq = inq - 1
        start(i) = now
        call schedule(fel, event(now + expo(0.8), depart, i))
      else
        server_busy = .false.
      end if
    end select
  end do
  waits = start - arrival
  write (*, '(a,i5)') 'served          ', served
  write (*, '(a,f10.3)') 'end time        ', now
  write (*, '(a,f10.4)') 'utilisation     ', busy / now
  write (*, '(a,f10.4)') 'mean in queue   ', area / now
  write (*, '(a,f10.4)') 'mean wait       ', sum(waits) / ncust
  write (*, '(a,f10.4)') 'max wait        ', maxval(waits)
  write (*, '(a,i5)') 'customer of max ', maxloc(waits)
  write (*, '(a,i5)') 'longest queue   ', maxq
  write (*, '(a,i5)') 'never waited    ', count(waits == 0.0)
  write (*, '(a,l2)') 'fifo order      ', all(start(2:) >= start(:ncust-1))
  write (*, '(a,l2)') 'no overlap      ', all(start(2:) >= finish(:ncust-1))
  hist = 0
  do i = 1, ncust
    hist(min(5, int(waits(i)))) = hist(min(5, int(waits(i)))) + 1
  end do
  write (*, '(a,6i5)') 'wait histogram  ', hist
  write (*, '(a,f10.4)') 'mean sojourn    ', sum(finish - arrival) / ncust
end program queue_event_list_sim
