module quadtree_mod
  implicit none
  private
  public :: qnode, point, qt_new, qt_insert, qt_count_in, qt_free, qt_depth, qt_stats, qt_nearest

  type point
    real :: x, y
    integer :: id
  end type point

  integer, parameter :: cap = 4

  type qnode
    real :: x0, y0, x1, y1
    integer :: n = 0
    type(point) :: pts(cap)
    type(qnode), pointer :: kids(:) => null()
  end type qnode

contains

  function qt_new(x0, y0, x1, y1) result(t)
    real, intent(in) :: x0, y0, x1, y1
    type(qnode), pointer :: t
    allocate(t)
    t%x0 = x0; t%y0 = y0; t%x1 = x1; t%y1 = y1
    t%n = 0
    nullify(t%kids)
  end function qt_new

  logical function inside(t, p)
    type(qnode), intent(in) :: t
    type(point), intent(in) :: p
    inside = p%x >= t%x0 .and. p%x < t%x1 .and. p%y >= t%y0 .and. p%y < t%y1
  end function inside

  recursive subroutine qt_insert(t, p, ok)
    type(qnode), intent(inout), target :: t
    type(point), intent(in) :: p
    logical, intent(out) :: ok
    integer :: k, j
    real :: xm, ym
    ok = .false.
    if (.not. inside(t, p)) return
    if (.not. associated(t%kids)) then
      if (t%n < cap) then
        t%n = t%n + 1
        t%pts(t%n) = p
        ok = .true.
        return
      end if
      xm = 0.5 * (t%x0 + t%x1); ym = 0.5 * (t%y0 + t%y1)
      allocate(t%kids(4))
      do k = 1, 4
        t%kids(k)%n = 0
        nullify(t%kids(k)%kids)
      end do
      t%kids(1)%x0 = t%x0; t%kids(1)%y0 = t%y0; t%kids(1)%x1 = xm;   t%kids(1)%y1 = ym
      t%kids(2)%x0 = xm;   t%kids(2)%y0 = t%y0; t%kids(2)%x1 = t%x1; t%kids(2)%y1 = ym
      t%kids(3)%x0 = t%x0; t%kids(3)%y0 = ym;   t%kids(3)%x1 = xm;   t%kids(3)%y1 = t%y1
      t%kids(4)%x0 = xm;   t%kids(4)%y0 = ym;   t%kids(4)%x1 = t%x1; t%kids(4)%y1 = t%y1
      do j = 1, t%n
        do k = 1, 4
          call qt_insert(t%kids(k), t%pts(j), ok)
          if (ok) exit
        end do
      end do
      t%n = 0
    end if
    do k = 1, 4
      call qt_insert(t%kids(k), p, ok)
      if (ok) return
    end do
  end subroutine qt_insert

  recursive integer function qt_count_in(t, x0, y0, x1, y1) result(c)
    type(qnode), intent(in) :: t
    real, intent(in) :: x0, y0, x1, y1
    integer :: k
    c = 0
    if (t%x1 <= x0 .or. t%x0 > x1 .or. t%y1 <= y0 .or. t%y0 > y1) return
    if (associated(t%kids)) then
      do k = 1, 4
        c = c + qt_count_in(t%kids(k), x0, y0, x1, y1)
      end do
    else
      c = count(t%pts(1:t%n)%x >= x0 .and. t%pts(1:t%n)%x <= x1 .and. &
                t%pts(1:t%n)%y >= y0 .and. t%pts(1:t%n)%y <= y1)
    end if
  end function qt_count_in

  recursive integer function qt_depth(t) result(d)
    type(qnode), intent(in) :: t
    integer :: k
    d = 1
    if (associated(t%kids)) then
      do k = 1, 4
        d = max(d, 1 + qt_depth(t%kids(k)))
      end do
    end if
  end function qt_depth

  recursive subroutine qt_stats(t, nleaf, npts, maxfill)
    type(qnode), intent(in) :: t
    integer, intent(inout) :: nleaf, npts, maxfill
    integer :: k
    if (associated(t%kids)) then
      do k = 1, 4
        call qt_stats(t%kids(k), nleaf, npts, maxfill)
      end do
    else
      nleaf = nleaf + 1
      npts = npts + t%n
      maxfill = max(maxfill, t%n)
    end if
  end subroutine qt_stats

  recursive subroutine qt_nearest(t, x, y, best, bestd)
    type(qnode), intent(in) :: t
    real, intent(in) :: x, y
    type(point), intent(inout) :: best
    real, intent(inout) :: bestd
    integer :: k, order(4), j
    real :: dx, dy, dk(4), d
    dx = max(t%x0 - x, 0.0, x - t%x1)
    dy = max(t%y0 - y, 0.0, y - t%y1)
    if (dx*dx + dy*dy > bestd) return
    if (associated(t%kids)) then
      do k = 1, 4
        dk(k) = (0.5*(t%kids(k)%x0 + t%kids(k)%x1) - x)**2 + (0.5*(t%kids(k)%y0 + t%kids(k)%y1) - y)**2
      end do
      do k = 1, 4
        j = minloc(dk, dim=1)
        order(k) = j
        dk(j) = huge(1.0)
      end do
      do k = 1, 4
        call qt_nearest(t%kids(order(k)), x, y, best, bestd)
      end do
    else
      do k = 1, t%n
        d = (t%pts(k)%x - x)**2 + (t%pts(k)%y - y)**2
        if (d < bestd) then
          bestd = d
          best = t%pts(k)
        end if
      end do
    end if
  end subroutine qt_nearest

  recursive subroutine qt_free(t)
    type(qnode), pointer :: t
    type(qnode), pointer :: k
    integer :: i
    if (associated(t%kids)) then
      do i = 1, 4
        k => t%kids(i)
        call free_kids(k)
      end do
      deallocate(t%kids)
    end if
    deallocate(t)
  contains
    recursive subroutine free_kids(n)
      type(qnode), pointer :: n
      integer :: j
      if (associated(n%kids)) then
        do j = 1, 4
          call free_kids_tgt(n%kids(j))
        end do
        deallocate(n%kids)
      end if
    end subroutine free_kids
    recursive subroutine free_kids_tgt(n)
      type(qnode), target :: n
      type(qnode), pointer :: p
      p => n
      call free_kids(p)
    end subroutine free_kids_tgt
  end subroutine qt_free
end module quadtree_mod

program quadtree_demo
  use quadtree_mod
  implicit none
  type(qnode), pointer :: root
  type(point), allocatable :: pts(:)
  type(point) :: best
  integer :: n, i, seed, brute, c, nleaf, npts, maxfill, q
  real :: bestd, d, qx(3), qy(3), bx0, by0, bx1, by1
  logical :: ok

  n = 500
  allocate(pts(n))
  seed = 12345
  do i = 1, n
    pts(i)%x = next_random(seed) * 100.0
    pts(i)%y = next_random(seed) ** 2 * 100.0
    pts(i)%id = i
  end do
  root => qt_new(0.0, 0.0, 100.0, 100.0)
  do i = 1, n
    call qt_insert(root, pts(i), ok)
    if (.not. ok) write(*,*) 'lost point', i
  end do
  nleaf = 0; npts = 0; maxfill = 0
  call qt_stats(root, nleaf, npts, maxfill)
  write(*,'(a,i0,a,i0,a,i0,a,i0)') 'depth ', qt_depth(root), ' leaves ', nleaf, ' points ', npts, &
       ' max fill ', maxfill
  do q = 1, 4
    bx0 = 10.0 * q; by0 = 5.0 * q * q; bx1 = bx0 + 25.0; by1 = by0 + 20.0
    c = qt_count_in(root, bx0, by0, bx1, by1)
    brute = count(pts%x >= bx0 .and. pts%x <= bx1 .and. pts%y >= by0 .and. pts%y <= by1)
    write(*,'(a,4f7.1,a,i4,a,l1)') 'box', bx0, by0, bx1, by1, ' count', c, ' agrees ', c == brute
  end do
  qx = (/ 50.0, 0.0, 99.0 /); qy = (/ 50.0, 0.0, 99.0 /)
  do q = 1, 3
    bestd = huge(1.0)
    call qt_nearest(root, qx(q), qy(q), best, bestd)
    brute = 1
    d = huge(1.0)
    do i = 1, n
      if ((pts(i)%x - qx(q))**2 + (pts(i)%y - qy(q))**2 < d) then
        d = (pts(i)%x - qx(q))**2 + (pts(i)%y - qy(q))**2
        brute = i
      end if
    end do
    write(*,'(a,2f6.1,a,i4,2f8.3,a,l1)') 'nearest to', qx(q), qy(q), ': #', best%id, best%x, best%y, &
         ' brute agrees ', best%id == brute
  end do
  call qt_free(root)
  write(*,'(a,l1)') 'freed: ', .not. associated(root)
contains
  real function next_random(s)
    integer, intent(inout) :: s
    s = int(mod(int(s, 8) * 16807_8, 2147483647_8))
    next_random = real(s) / 2147483647.0
  end function next_random
end program quadtree_demo
