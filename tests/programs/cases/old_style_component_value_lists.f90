! Old-style "/.../" value lists of array components of local objects.
module shapes
  type grid
    integer n /3/
    integer v(4) /1, 2*5, 9/
    real w(2, 2) /1.5, 2.5, 3.5, 4.5/
    character(len=4) tag(3) /'ab', 'cd', 'ef'/
  end type
  type holder
    integer k /7/
    type(grid) g(2)
  end type
end module
program p
  use shapes
  implicit none
  type(grid) :: a, b(2)
  type(holder) :: h
  integer :: i
  print '(i2, 4i3, 4f5.1, 1x, 3a5)', a%n, a%v, a%w, a%tag
  b(2)%v(3) = 0
  print '(8i3)', (b(i)%v, i = 1, 2)
  print '(i3, 2(4i3, 1x, a4))', h%k, (h%g(i)%v, h%g(i)%tag(2), i = 1, 2)
  call twice
  call twice
contains
  subroutine twice
    type(grid) :: c
    print '(4i3, 2f5.1)', c%v, c%w(:, 2)
  end subroutine
end program
