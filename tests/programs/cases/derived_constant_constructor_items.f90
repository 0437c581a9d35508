! Derived-type named constants as items of an array constructor in a
! statement, all of them one constant too, and as TRANSFER's MOLD: folded
! in PARAMETERs (component by component from the bytes, the last element
! repeated when the bytes run out), at run time as the constant's type.
program derived_constant_items
  implicit none
  type pr
    integer :: i
    real :: r
  end type
  type box
    type(pr) :: a(2)
    integer(2) :: s(2)
    character(len=4) :: c
  end type
  type(pr), parameter :: p = pr(7, 2.5)
  type(pr), parameter :: pz = transfer((/ 9, 1077936128 /), p)
  type(pr), parameter :: py(2) = transfer((/ 1, 1065353216, 2, 1073741824 /), (/ p /))
  type(pr), parameter :: px(3) = transfer((/ 5, 1065353216 /), p, 3)
  type(box), parameter :: b = box((/ pr(0, 0.0), pr(0, 0.0) /), (/ 0_2, 0_2 /), '    ')
  type(box), parameter :: bb = transfer((/ 3, 1056964608, 4, 1048576000, 393221, 1684234849 /), b)
  type(pr), parameter :: pw = transfer(bb, p)
  integer, parameter :: n = size(transfer(bb, (/ p /)))
  type(pr) :: y(2), z(3)
  print '(i4, f6.2)', pz
  print '(2(i4, f6.2))', py
  print '(3(i4, f6.2))', px
  print '(2(i4, f6.2), 2i4, 1x, a)', bb
  print '(i4, f6.2, i4)', pw, n
  y = (/ p, p /)
  print '(2(i4, f6.2))', y
  z = (/ p, pr(1, 1.0), p /)
  print '(3(i4, f6.2))', z
  y = cshift((/ p, p /), 1)
  print '(2(i4, f6.2))', y
  y = transfer((/ 1, 1065353216, 2, 1073741824 /), (/ p /))
  print '(2(i4, f6.2))', y
  print '(i4, f6.2)', transfer((/ 9, 1077936128 /), p)
  print '(i4)', size(transfer((/ 1, 2, 3, 4, 5, 6 /), (/ p, p /)))
  print '(2(i4, f6.2))', (/ p, p /)
  call show((/ p, p /))
contains
  subroutine show(a)
    type(pr), intent(in) :: a(:)
    print '(i3, 2(i4, f6.2))', size(a), a
  end subroutine
end program
