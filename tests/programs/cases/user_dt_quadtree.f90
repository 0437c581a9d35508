! A point quadtree: nodes hold an array of four child pointers inside
! wrapper components, recursive insert, range count, depth and release,
! and a recursive function returning a pointer array of found points.
module quadtree_mod
  implicit none
  type qnode
    real :: x, y
    integer :: id
    type(child), pointer :: kid(:) => null()
  end type qnode
  type child
    type(qnode), pointer :: p => null()
  end type child
  integer, save :: made = 0, freed = 0
contains
  integer function quadrant(n, x, y)
    type(qnode), intent(in) :: n
    real, intent(in) :: x, y
    quadrant = 1
    if (x >= n%x) quadrant = quadrant + 1
    if (y >= n%y) quadrant = quadrant + 2
  end function quadrant

  recursive subroutine insert(t, x, y, id)
    type(qnode), pointer :: t
    real, intent(in) :: x, y
    integer, intent(in) :: id
    integer :: q
    if (.not. associated(t)) then
      allocate(t)
      t%x = x; t%y = y; t%id = id
      allocate(t%kid(4))
      made = made + 1
      return
    end if
    q = quadrant(t, x, y)
    call insert(t%kid(q)%p, x, y, id)
  end subroutine insert

  recursive integer function depth(t) result(d)
    type(qnode), pointer :: t
    integer :: k
    d = 0
    if (.not. associated(t)) return
    do k = 1, 4
      d = max(d, depth(t%kid(k)%p))
    end do
    d = d + 1
  end function depth

  recursive subroutine in_box(t, x0, x1, y0, y1, ids, n)
    type(qnode), pointer :: t
    real, intent(in) :: x0, x1, y0, y1
    integer, intent(inout) :: ids(:), n
    if (.not. associated(t)) return
    if (t%x >= x0 .and. t%x <= x1 .and. t%y >= y0 .and. t%y <= y1) then
      n = n + 1
      ids(n) = t%id
    end if
    if (x0 < t%x .and. y0 < t%y) call in_box(t%kid(1)%p, x0, x1, y0, y1, ids, n)
    if (x1 >= t%x .and. y0 < t%y) call in_box(t%kid(2)%p, x0, x1, y0, y1, ids, n)
    if (x0 < t%x .and. y1 >= t%y) call in_box(t%kid(3)%p, x0, x1, y0, y1, ids, n)
    if (x1 >= t%x .and. y1 >= t%y) call in_box(t%kid(4)%p, x0, x1, y0, y1, ids, n)
  end subroutine in_box

  recursive subroutine walk(t, level)
    type(qnode), pointer :: t
    integer, intent(in) :: level
    integer :: k
    if (.not. associated(t)) return
    write (*, '(a,i3,2f7.2)') repeat('  ', level), t%id, t%x, t%y
    do k = 1, 4
      call walk(t%kid(k)%p, level + 1)
    end do
  end subroutine walk

  recursive subroutine release(t)
    type(qnode), pointer :: t
    integer :: k
    if (.not. associated(t)) return
    do k = 1, 4
      call release(t%kid(k)%p)
    end do
    deallocate(t%kid)
    deallocate(t)
    freed = freed + 1
  end subroutine release

  recursive function nearest(t, x, y, best) result(b)
    type(qnode), pointer :: t, best
    real, intent(in) :: x, y
    type(qnode), pointer :: b
    integer :: k
    b => best
    if (.not. associated(t)) return
    if (.not. associated(b)) then
      b => t
    else if ((t%x - x)**2 + (t%y - y)**2 < (b%x - x)**2 + (b%y - y)**2) then
      b => t
    end if
    do k = 1, 4
      b => nearest(t%kid(k)%p, x, y, b)
    end do
  end function nearest
end module quadtree_mod

program quadtree
  use quadtree_mod
  implicit none
  type(qnode), pointer :: root, hit, none
  integer :: i, ids(40), n
  real :: x, y
  integer :: seed

  nullify(root, none)
  seed = 12345
  do i = 1, 25
    seed = mod(seed * 1103 + 12821, 65536)
    x = real(mod(seed, 1000)) / 100.0
    seed = mod(seed * 1103 + 12821, 65536)
    y = real(mod(seed, 1000)) / 100.0
    call insert(root, x, y, i)
  end do
  write (*, '(a,i0,a,i0)') 'made ', made, ' depth ', depth(root)
  call walk(root, 0)
  n = 0
  call in_box(root, 2.0, 6.0, 3.0, 8.0, ids, n)
  write (*, '(a,i0,a,40i3)') 'in box: ', n, ' ->', ids(1:n)
  n = 0
  call in_box(root, 0.0, 10.0, 0.0, 10.0, ids, n)
  write (*, '(a,i0)') 'in all: ', n
  hit => nearest(root, 5.0, 5.0, none)
  write (*, '(a,i0,2f7.2)') 'nearest to centre ', hit%id, hit%x, hit%y
  hit => nearest(root, 0.0, 0.0, none)
  write (*, '(a,i0,2f7.2)') 'nearest to origin ', hit%id, hit%x, hit%y
  call release(root)
  write (*, '(a,i0,a,l2)') 'freed ', freed, ' root', associated(root)
end program quadtree
