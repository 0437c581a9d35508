! Array and CHARACTER function results whose bounds or length name the
! host's variables (its locals and dummies): every caller (the host, a
! sibling internal procedure) reads the same variable when the call is
! made, also after the statement before it changed it.
module host_bounds_procedures
  implicit none
  integer :: mk = 2
contains
  subroutine run(m)
    integer :: m
    integer :: lo
    lo = 3
    print '(4I4)', lbound(span(), 1), ubound(span(), 1), span()
    lo = -1
    print '(4I4)', lbound(span(), 1), ubound(span(), 1), span()
    call sibling()
  contains
    function span() result(r)
      integer :: r(lo : lo + m - 1)
      integer :: i
      r = (/ (i * mk, i = lo, lo + m - 1) /)
    end function
    subroutine sibling()
      m = m + 1
      print '(2I4)', size(span()), sum(span())
    end subroutine
  end subroutine
end module

program function_result_host_bounds
  use host_bounds_procedures
  implicit none
  integer :: n, k, two
  character(len=3) :: w(2)
  n = 3
  k = 2
  print '(I3,3F5.1)', size(hf(1.0)), hf(2.0)
  n = 4
  print '(F5.1,3A,I3)', sum(hf(1.5)), '[', hc(), ']', len(hc())
  w = hw()
  print '(4A)', '[', w, ']'
  call sub()
  two = 2
  call run(two)
contains
  function hf(x) result(r)
    real :: x
    real :: r(n)
    r = x
  end function
  function hc() result(r)
    character(len=k+n) :: r
    r = 'abcdefghij'
  end function
  function hw() result(r)
    character(len=k) :: r(n-2)
    r = 'pqrs'
  end function
  subroutine sub()
    k = 1
    n = n + 1
    print '(5F5.1,9A)', hf(3.0), '[', hc(), ']', '[', hw(), ']'
  end subroutine
end program
