! Large objects of a type with default initialization: the first, a middle
! and the last element of each array of structures take the defaults.
module dflt_large_m
  implicit none
  type point
    real :: x = 1.5, y = -2.0
    real :: z
    integer :: tag(3) = (/ 4, 5, 6 /)
    integer, pointer :: p => null()
    character(len=3) :: s = 'abc'
  end type
  type box
    integer :: head = 11
    type(point) :: corner(12001)
    character(len=5) :: label = 'box'
  end type
  type(box), save :: mbx
end module

subroutine show(b, name)
  use dflt_large_m
  implicit none
  type(box), intent(in) :: b
  character(len=*), intent(in) :: name
  integer :: k, at(3)
  at = (/ 1, 6001, 12001 /)
  print '(a, 1x, i0, 1x, a)', name, b%head, trim(b%label)
  do k = 1, 3
    print '(i6, 2f6.2, 3i3, 1x, l1, 1x, a)', at(k), b%corner(at(k))%x, b%corner(at(k))%y, &
        b%corner(at(k))%tag, associated(b%corner(at(k))%p), b%corner(at(k))%s
  end do
end subroutine

subroutine local_box()
  use dflt_large_m
  implicit none
  type(box) :: loc
  call show(loc, 'local')
  loc%corner(6001)%x = 99.0
end subroutine

program default_init_large
  use dflt_large_m
  implicit none
  type(box) :: bx
  type(box) :: pair(2)
  call show(bx, 'main')
  call show(pair(1), 'pair1')
  call show(pair(2), 'pair2')
  call show(mbx, 'module')
  call local_box()
  call local_box()
end program
