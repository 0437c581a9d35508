! Whole arrays and sections of derived type: element blocks, overlapping
! sections through a temporary, a scalar to every element, a large type,
! a WHERE mask and an adjustable dummy.
program p
  type pt
    integer x
    real y
  end type
  type big
    real w(40)
    integer tag
  end type
  type(pt) u(3), v(3), m(2,2)
  type(big) b1(2), b2(2)
  integer i
  logical k(3)
  do i = 1, 3
    v(i)%x = i
    v(i)%y = 0.5 * i
  end do
  u = v
  print '(3(i4, f6.2))', u
  u(2:3) = v(1:2)
  print '(3(i4, f6.2))', u
  ! Overlapping sections of one array.
  u = v
  u(2:3) = u(1:2)
  print '(3(i4, f6.2))', u
  u(3:1:-1) = u
  print '(3(i4, f6.2))', u
  ! A scalar to every element, and rank 2.
  m = pt(7, 0.25)
  m(:, 2) = v(2:3)
  print '(4(i4, f6.2))', m
  do i = 1, 2
    b1(i)%w = i
    b1(i)%tag = 10 * i
  end do
  b2 = b1
  print '(2(f6.1, i4))', (b2(i)%w(40), b2(i)%tag, i = 1, 2)
  k = (/ .true., .false., .true. /)
  where (k) u = v
  print '(3(i4, f6.2))', u
  call shift(u, 3)
  print '(3(i4, f6.2))', u
contains
  subroutine shift(a, n)
    integer n
    type(pt) a(n)
    a(2:n) = a(1:n-1)
  end subroutine
end
