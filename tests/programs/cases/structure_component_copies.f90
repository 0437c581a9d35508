! Derived-type components copied whole: of variables, elements, through
! POINTER components, between nested levels.
program structure_component_copies
  implicit none
  type pt
    integer :: x
    real :: y
  end type
  type seg
    integer :: tag
    type(pt) :: a, b
    type(pt) :: arr(3)
    type(seg), pointer :: next
  end type
  type(seg), target :: g, h(3)
  type(seg), pointer :: p
  type(pt) :: u
  integer :: i, k
  g%tag = 1
  g%a = pt(1, 1.5); g%b = pt(2, 2.5)
  g%arr = (/ pt(3, 3.5), pt(4, 4.5), pt(5, 5.5) /)
  nullify(g%next)
  do i = 1, 3
    h(i) = g
    h(i)%tag = 10 * i
  end do
  g%a = g%b
  print '(2(i3, f5.1))', g%a, g%b
  i = 2
  h(i)%a = g%arr(i + 1)
  h(i + 1)%b = h(i)%a
  print '(3(i3, i3, f5.1, i3, f5.1))', (h(k)%tag, h(k)%a, h(k)%b, k = 1, 3)
  do k = 1, 2
    g%arr(k) = g%arr(k + 1)
  end do
  print '(3(i3, f5.1))', g%arr
  g%next => h(1)
  p => g
  p%next%a = p%b
  u = p%next%a
  p%next%next => h(3)
  g%next%next%b = u
  print '(i3, f5.1, i3, f5.1, i3, f5.1)', h(1)%a, u, h(3)%b
  u = h(3)%arr(1)
  h(1)%arr(3) = u
  print '(i3, f5.1, i3, f5.1)', u, h(1)%arr(3)
end program
