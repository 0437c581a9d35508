! Internal callees with SAVEd and DATA-initialised locals, expanded inline
! (-x+): the copies and the callee itself share one storage of each such
! local, whether the call stands in the host, in another internal
! procedure of the host, or is made out of line through a dummy procedure.
subroutine apply(p, j)
  implicit none
  external p
  integer :: j
  call p(j)
end subroutine apply

module counters
  implicit none
contains
  subroutine run_module(total)
    integer, intent(out) :: total
    integer :: i
    total = 0
    do i = 1, 4
      total = total + ticks()
    end do
  contains
    integer function ticks()
      integer, save :: t = 10
      t = t + 1
      ticks = t
    end function ticks
  end subroutine run_module
end module counters

program inline_saved_locals
  use counters
  implicit none
  external apply
  integer :: i, k, m
  character(len=8) :: word
  k = 0
  do i = 1, 3
    call hold(k)
  end do
  print '(a, i8)', 'host:', k
  call sibling(k)
  print '(a, i8)', 'sibling:', k
  call apply(hold, k)
  print '(a, i8)', 'out of line:', k
  call hold(k)
  print '(a, i8)', 'again:', k
  do i = 1, 4
    m = next_prime()
  end do
  print '(a, 2i6)', 'primes:', m, next_prime()
  do i = 1, 3
    call remember(word)
  end do
  print '(3a)', '[', word, ']'
  call run_module(m)
  print '(a, i6)', 'module:', m
  call run_module(m)
  print '(a, i6)', 'module again:', m
contains
  subroutine hold(j)
    integer :: j
    integer, save :: n = 0
    integer :: seen
    logical, save :: first = .true.
    integer, save :: base
    data seen /100/
    if (first) then
      base = 7
      first = .false.
    end if
    n = n + 1
    seen = seen + 2
    j = n * 1000 + seen + base
  end subroutine hold
  subroutine sibling(j)
    integer :: j
    call hold(j)
    call hold(j)
  end subroutine sibling
  integer function next_prime()
    integer :: table(6)
    integer, save :: at = 0
    data table /2, 3, 5, 7, 11, 13/
    at = mod(at, 6) + 1
    next_prime = table(at)
    table(at) = -table(at)
  end function next_prime
  subroutine remember(w)
    character(len=8) :: w
    character(len=8), save :: log = '........'
    integer, save :: calls = 0
    calls = calls + 1
    log(calls:calls) = achar(48 + calls)
    w = log
  end subroutine remember
end program inline_saved_locals
