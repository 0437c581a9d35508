! Absent OPTIONAL REAL arrays of explicit shape (also reversed sections
! beside them) and CHARACTER arrays of assumed shape passed on to ELEMENTAL
! functions: each element goes absent.
module eabsk
contains
  elemental real function g(a, b)
    real, intent(in) :: a
    real, intent(in), optional :: b
    if (present(b)) then
      g = a + b
    else
      g = a * 100
    end if
  end function
  elemental character(len=3) function h(c, d)
    character(len=*), intent(in) :: c
    character(len=*), intent(in), optional :: d
    if (present(d)) then
      h = c(1:1) // d(1:2)
    else
      h = c(1:1) // '--'
    end if
  end function
  subroutine wrap(x, n, y, cs, ds)
    integer :: n
    real :: x(n)
    real, optional :: y(n)
    character(len=*) :: cs(:)
    character(len=*), optional :: ds(:)
    print *, g(x, y), g(x(n:1:-1), y)
    print *, h(cs, ds)
  end subroutine
end module
program elemental_absent_kinds
  use eabsk
  real :: x(3) = (/ 1., 2., 3. /)
  character(len=4) :: c(2) = (/ 'abcd', 'efgh' /)
  call wrap(x, 3, (/ .5, .25, .125 /), c, (/ 'XYZ', 'UVW' /))
  call wrap(x, 3, cs=c)
end program elemental_absent_kinds
