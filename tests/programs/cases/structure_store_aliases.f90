! Structure constructors and copies whose target a POINTER reaches, or
! which read the target through a module pointer or a dummy.
module alias_data
  type pt
    integer :: x
    real :: y
  end type
  type(pt), target :: g
  type(pt), pointer :: gp
contains
  subroutine upd(q)
    type(pt), intent(inout) :: q
    type(pt) :: loc
    loc = pt(q%x + 1, q%y)
    q = loc
    q = pt(loc%x * 3, g%y)
  end subroutine
  subroutine fill(v, n)
    integer, intent(in) :: n
    type(pt), intent(inout) :: v(n)
    integer :: j, idx(3)
    idx = (/ 3, 1, 2 /)
    do j = 1, n
      v(idx(j)) = pt(j * 2, g%y + j)
    end do
    v(idx(1)) = pt(v(idx(2))%x, v(3)%y)
  end subroutine
end module
program structure_store_aliases
  use alias_data
  type(pt), target :: t1
  type(pt), pointer :: p
  type(pt) :: a(4), c
  integer :: i
  g = pt(5, 2.5)
  gp => g
  p => t1
  p = g
  print '(i4, f8.3)', t1%x, t1%y
  c = p
  gp = pt(gp%y, gp%x)
  print '(i4, f8.3, i4)', g%x, g%y, c%x
  p = pt(7, 1.0)
  print '(i4, f8.3)', t1%x, t1%y
  a = pt(0, 0.0)
  do i = 1, 4
    a(i) = pt(i, real(i))
  end do
  a(2:3) = a(3:2:-1)
  print '(4(i4, f6.2))', a
  call fill(a, 3)
  print '(4(i4, f6.2))', a
  call upd(c)
  print '(i4, f8.3)', c%x, c%y
end program
