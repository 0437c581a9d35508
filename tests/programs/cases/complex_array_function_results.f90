! COMPLEX array function results: bounds from a dummy's value, from SIZE
! of a dummy, constant; COMPLEX(8); module and internal functions; the
! results assigned, in expressions, printed and passed as actuals.
module complex_results
  implicit none
contains
  function ramp(n) result(r)
    integer, intent(in) :: n
    complex :: r(n)
    integer :: i
    do i = 1, n
      r(i) = cmplx(i, -i)
    end do
  end function

  function ramp8(n) result(r)
    integer, intent(in) :: n
    complex(8) :: r(n)
    integer :: i
    do i = 1, n
      r(i) = cmplx(0.5d0 * i, 0.25d0 * i, kind=8)
    end do
  end function

  function conjugates(a) result(r)
    complex, intent(in) :: a(:)
    complex :: r(size(a))
    r = conjg(a)
  end function

  function fixed3(z) result(r)
    complex, intent(in) :: z
    complex :: r(3)
    r = (/ z, 2 * z, 3 * z /)
  end function

  function between(lo, hi) result(r)
    integer, intent(in) :: lo, hi
    complex(8) :: r(lo:hi)
    integer :: i
    do i = lo, hi
      r(i) = cmplx(i, 10 * i, kind=8)
    end do
  end function

  function grid(m, n) result(r)
    integer, intent(in) :: m, n
    complex :: r(m, n)
    integer :: i, j
    do j = 1, n
      do i = 1, m
        r(i, j) = cmplx(i, j)
      end do
    end do
  end function

  subroutine show(a)
    complex, intent(in) :: a(:)
    print '(a, 8f8.3)', ' show', a
  end subroutine
end module

program complex_array_function_results
  use complex_results
  implicit none
  complex :: c(3), d(4)
  complex(8) :: e(3)
  complex :: g(2, 3)
  integer :: n
  character(*), parameter :: fmt = '(8f8.3)'

  n = 3
  c = ramp(3)
  print fmt, c
  c = ramp(n) + (1.0, 1.0)
  print fmt, c
  print fmt, ramp(2)
  print fmt, sum(ramp(n))
  e = ramp8(n)
  print fmt, e
  print fmt, ramp8(n) * (0.0d0, 1.0d0)
  d = (/ (1.0, 2.0), (3.0, 4.0), (5.0, 6.0), (7.0, 8.0) /)
  d = conjugates(d)
  print fmt, d
  print '(i3)', size(conjugates(d(2:4)))
  c = fixed3((1.0, -2.0))
  print fmt, c
  print fmt, fixed3((0.5, 0.5)) - c
  e = between(2, 4)
  print fmt, e
  print fmt, twice(n)
  c = twice(n) + ramp(n)
  print fmt, c
  call show(ramp(n))
  call show(conjugates(ramp(n - 1)))
  g = grid(2, n)
  print fmt, g
  print fmt, grid(2, 2) * 2
contains
  function twice(m) result(r)
    integer, intent(in) :: m
    complex :: r(m)
    integer :: i
    do i = 1, m
      r(i) = cmplx(2 * i, i)
    end do
  end function
end program
