! Discrete-event simulation of a two-teller bank: a binary min-heap of
! events kept in an array of derived type, dispatched by SELECT CASE on
! character codes. Arrivals and service times come from fixed tables.
module event_heap
  implicit none
  private
  type, public :: event_t
    real :: time = 0.0
    character(len=3) :: code = '   '
    integer :: cust = 0
    integer :: seq = 0
  end type event_t
  integer, parameter :: cap = 64
  type(event_t), save :: heap(cap)
  integer, save :: nheap = 0, nseq = 0
  public :: schedule, next_event, pending, heap_ok
contains
  logical function before(a, b)
    type(event_t), intent(in) :: a, b
    if (a%time /= b%time) then
      before = a%time < b%time
    else
      before = a%seq < b%seq
    end if
  end function before

  subroutine schedule(t, code, cust)
    real, intent(in) :: t
    character(len=*), intent(in) :: code
    integer, intent(in) :: cust
    integer :: i, p
    type(event_t) :: tmp
    if (nheap == cap) stop 'heap full'
    nseq = nseq + 1
    nheap = nheap + 1
    heap(nheap) = event_t(t, code, cust, nseq)
    i = nheap
    do while (i > 1)
      p = i / 2
      if (.not. before(heap(i), heap(p))) exit
      tmp = heap(p); heap(p) = heap(i); heap(i) = tmp
      i = p
    end do
  end subroutine schedule

  function next_event() result(e)
    type(event_t) :: e
    integer :: i, c
    type(event_t) :: tmp
    e = heap(1)
    heap(1) = heap(nheap)
    nheap = nheap - 1
    i = 1
    do
      c = 2 * i
      if (c > nheap) exit
      if (c < nheap) then
        if (before(heap(c+1), heap(c))) c = c + 1
      end if
      if (.not. before(heap(c), heap(i))) exit
      tmp = heap(c); heap(c) = heap(i); heap(i) = tmp
      i = c
    end do
  end function next_event

  integer function pending()
    pending = nheap
  end function pending

  logical function heap_ok()
    integer :: i
    heap_ok = .true.
    do i = 2, nheap
      if (before(heap(i), heap(i/2))) heap_ok = .false.
    end do
  end function heap_ok
end module event_heap

program evsim
  use event_heap
  implicit none
  integer, parameter :: ncust = 12, ntell = 2
  real, parameter :: arrive(ncust) = (/ 0.5, 1.0, 1.2, 2.0, 2.1, 2.2, 4.0, 4.5, 7.0, 7.1, 7.3, 9.9 /)
  real, parameter :: service(ncust) = (/ 2.0, 3.5, 1.0, 0.5, 2.5, 1.5, 3.0, 0.7, 1.2, 2.2, 0.4, 1.0 /)
  character(len=1), parameter :: kind_of(ncust) = (/ 'D','W','Q','Q','D','W','L','Q','D','Q','Q','W' /)
  type(event_t) :: e
  real :: now, wait_sum, busy(ntell), start_of(ncust), done_at(ncust)
  integer :: queue(ncust), qhead, qtail, teller_of(ncust), k, t, served, maxq
  logical :: free(ntell)
  integer :: nkind(4)

  do k = 1, ncust
    call schedule(arrive(k), 'ARR', k)
  end do
  call schedule(6.0, 'AUD', 0)
  call schedule(12.0, 'CLS', 0)
  write (*, '(a,i0,a,l1)') 'events pending: ', pending(), '  heap ok: ', heap_ok()

  free = .true.; busy = 0.0; wait_sum = 0.0
  qhead = 1; qtail = 0; served = 0; maxq = 0; nkind = 0
  now = 0.0
  do while (pending() > 0)
    e = next_event()
    now = e%time
    select case (e%code)
    case ('ARR')
      qtail = qtail + 1
      queue(qtail) = e%cust
      maxq = max(maxq, qtail - qhead + 1)
      write (*, '(f6.2,2x,a,i3,a,a1,a,i0)') now, 'arrive  ', e%cust, ' kind ', kind_of(e%cust), &
           ' queue ', qtail - qhead + 1
      call try_start()
    case ('DEP')
      t = teller_of(e%cust)
      free(t) = .true.
      served = served + 1
      done_at(e%cust) = now
      write (*, '(f6.2,2x,a,i3,a,i0)') now, 'depart  ', e%cust, ' teller ', t
      call try_start()
    case ('AUD')
      write (*, '(f6.2,2x,a,i0,a,2l2)') now, 'audit: served ', served, ' free', free
      if (.not. heap_ok()) write (*, '(a)') 'heap order broken'
    case ('CLS')
      write (*, '(f6.2,2x,a)') now, 'close'
    case default
      write (*, '(a,a)') 'unknown event ', e%code
    end select
  end do

  write (*, '(a,i0,a,i0)') 'served ', served, ' of ', ncust
  write (*, '(a,f8.3)') 'mean wait  ', wait_sum / ncust
  write (*, '(a,2f8.3)') 'busy time  ', busy
  write (*, '(a,2f8.3)') 'utilisation', busy / now
  write (*, '(a,i0)') 'longest queue ', maxq
  write (*, '(a,f8.3)') 'mean time in bank ', sum(done_at - arrive) / ncust
  write (*, '(a,4i3)') 'by kind D/W/Q/L:', nkind
  write (*, '(a,12i2)') 'tellers:', teller_of
contains
  subroutine try_start()
    integer :: c, tt
    real :: st
    do tt = 1, ntell
      if (qhead > qtail) return
      if (.not. free(tt)) cycle
      c = queue(qhead)
      qhead = qhead + 1
      free(tt) = .false.
      teller_of(c) = tt
      start_of(c) = now
      wait_sum = wait_sum + (now - arrive(c))
      st = service(c)
      select case (kind_of(c))
      case ('D', 'W')
        nkind(merge(1, 2, kind_of(c) == 'D')) = nkind(merge(1, 2, kind_of(c) == 'D')) + 1
      case ('Q')
        st = st * 0.5
        nkind(3) = nkind(3) + 1
      case ('L':'M')
        st = st + 1.0
        nkind(4) = nkind(4) + 1
      end select
      busy(tt) = busy(tt) + st
      call schedule(now + st, 'DEP', c)
      write (*, '(f6.2,2x,a,i3,a,i0,a,f5.2)') now, 'start   ', c, ' teller ', tt, ' until ', now + st
    end do
  end subroutine try_start
end program evsim
