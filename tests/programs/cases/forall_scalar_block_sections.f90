program forall_scalar_block_sections
  implicit none
  type pt
    integer :: a
    real :: w
    character(len=4) :: tag
  end type
  type box
    type(pt) :: p
    integer :: n(2)
  end type
  character(len=3) :: c(4, 3)
  character(len=5) :: d(3, 4)
  type(pt) :: q(3, 4)
  type(box) :: b(3, 3)
  integer :: k, j
  do k = 1, 4
    do j = 1, 3
      c(k, j) = achar(64 + k) // achar(48 + j) // 'x'
      d(j, k) = achar(96 + j) // achar(48 + k) // 'pqr'
      q(j, k) = pt(10 * j + k, real(j * k) / 4, achar(96 + j) // achar(48 + k))
    end do
  end do
  do k = 1, 3
    do j = 1, 3
      b(k, j) = box(pt(k + j, real(k - j), 'bx'), (/ k, j /))
    end do
  end do
  ! each row from the next row's first element
  forall (k = 1:3) c(k, :) = c(k + 1, 1)
  ! a shorter substring padded, into column sections (gfortran 12 gets
  ! this one wrong; the expected lines are its output of the same values
  ! through an explicit temporary)
  forall (k = 1:3) d(:, k) = d(k, k + 1)(2:3)
  ! derived type, under a mask, the section reaching the value's element
  forall (k = 1:3, k /= 2) q(k, 1:4:2) = q(4 - k, 3)
  ! a nested derived type, the value from the row the section writes
  forall (k = 1:3) b(k, 2:3) = b(k, 3)
  do k = 1, 4
    print '(3(1x,a))', c(k, :)
  end do
  do j = 1, 3
    print '(4(1x,a))', d(j, :)
  end do
  do j = 1, 3
    print '(4(1x,i3,f6.2,1x,a))', q(j, :)
  end do
  do k = 1, 3
    print '(3(1x,i3,f6.2,1x,a,2i3))', b(k, :)
  end do
end program
