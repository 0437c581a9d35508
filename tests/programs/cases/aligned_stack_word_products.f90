! INTEGER(2) products in a loop under -Kalignsp, where ebx is the frame
! register: the product's register variable takes ecx, and the other factor
! has only eax, ecx and edx left.
program aligned_stack_word_products
  implicit none
  integer(1) :: i1(-12:60)
  integer(2) :: i2(-12:60)
  complex(8) :: z(-12:60)
  integer :: i
  do i = -12, 60
    i1(i) = int(mod(i * 13, 61) - 30, 1)
    i2(i) = int(i * 7, 2)
    z(i) = cmplx(mod(i, 2), 0, 8)
  end do
  call work(i1, i2, z)
  print '(10i7)', i2(-1:38)
  print '(i10)', sum(int(i2))
end program

subroutine work(i1, i2, z)
  implicit none
  integer(1) :: i1(-12:60)
  integer(2) :: i2(-12:60)
  complex(8) :: z(-12:60)
  integer :: i
  do i = 1, 40
    if (z(9) == (z(i-8) - z(i+3))) then
      i2(i-2) = int(i1(i+6), 2) * int(i1(i-5), 2)
    end if
  end do
end subroutine
