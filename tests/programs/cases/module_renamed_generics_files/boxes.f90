! Renames the type and a function, extends the generic, and shares a pointer
! array and a namelist group of its variables.
module s2
  use s1, only: box => cell, put, dbl => twice
  implicit none
  interface put
    module procedure put_box
  end interface
  integer, pointer :: pa(:) => null()
  integer :: cnt = 0
  real :: rv(2) = (/ 1.5, 2.5 /)
  namelist /grp/ cnt, rv
contains
  subroutine put_box(b)
    type(box), intent(in) :: b
    print '(a,i0,1x,a)', 'box=', b%v, b%c
  end subroutine
  subroutine reset(b)
    type(box), intent(out) :: b
  end subroutine
  subroutine grow(n)
    integer, intent(in) :: n
    integer :: i
    allocate(pa(n))
    pa = (/ (dbl(i), i = 1, n) /)
  end subroutine
end module
