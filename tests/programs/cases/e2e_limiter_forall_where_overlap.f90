module field_m
  implicit none
  integer, parameter :: wp = kind(1.0d0)
  type grid
    integer :: n
    real(wp), pointer :: u(:) => null()
    real(wp) :: h
  end type grid
contains
  elemental real(wp) function limiter(a, b)
    real(wp), intent(in) :: a, b
    if (a*b <= 0.0_wp) then
      limiter = 0.0_wp
    else
      limiter = sign(min(abs(a), abs(b)), a)
    end if
  end function limiter

  subroutine smooth(v, w)
    real(wp), intent(inout) :: v(:)
    real(wp), intent(in), optional :: w
    real(wp) :: wt
    integer :: n
    wt = 0.25_wp
    if (present(w)) wt = w
    n = size(v)
    v(2:n-1) = (1.0_wp - 2.0_wp*wt)*v(2:n-1) + wt*(v(1:n-2) + v(3:n))
  end subroutine smooth

  function slopes(g) result(s)
    type(grid), intent(in) :: g
    real(wp) :: s(g%n)
    integer :: n
    n = g%n
    s = 0.0_wp
    s(2:n-1) = limiter(g%u(2:n-1) - g%u(1:n-2), g%u(3:n) - g%u(2:n-1)) / g%h
  end function slopes
end module field_m

program semantics
  use field_m
  implicit none
  type(grid) :: g
  real(wp), target :: store(20)
  real(wp), pointer :: even(:), rev(:)
  real(wp) :: a(10), b(10), m(4,4)
  integer :: i, j, k(8)
  store = (/ (real(i, wp)**2 * merge(1, -1, mod(i, 3) /= 0), i = 1, 20) /)
  g%n = 10
  g%u => store(1:20:2)
  g%h = 0.5_wp
  write (*, '(10f7.1)') g%u
  write (*, '(10f7.1)') slopes(g)
  even => store(2::2)
  call smooth(even)
  write (*, '(10f8.2)') store(2::2)
  rev => store(20:11:-1)
  call smooth(rev, w=0.1_wp)
  write (*, '(10f8.2)') store(11:20)
  ! FORALL uses old values on the right
  a = (/ (real(i, wp), i = 1, 10) /)
  forall (i = 2:10) a(i) = a(i-1) + a(i)
  write (*, '(10f6.1)') a
  ! DO loop uses new values
  a = (/ (real(i, wp), i = 1, 10) /)
  do i = 2, 10
    a(i) = a(i-1) + a(i)
  end do
  write (*, '(10f6.1)') a
  ! array assignment with overlap
  a = (/ (real(i, wp), i = 1, 10) /)
  a(2:10) = a(1:9) * 2.0_wp
  write (*, '(10f6.1)') a
  a(1:9) = a(2:10) + a(1:9)
  write (*, '(10f6.1)') a
  ! WHERE mask fixed before the assignments
  b = (/ (real(i - 5, wp), i = 1, 10) /)
  where (b > 0.0_wp)
    b = -b
  elsewhere
    b = b + 100.0_wp
  end where
  write (*, '(10f7.1)') b
  ! nested where with elemental function
  where (b < 0.0_wp)
    where (limiter(b, b + 1.0_wp) < -2.0_wp)
      b = 0.0_wp
    end where
  end where
  write (*, '(10f7.1)') b
  ! FORALL with mask and 2-D
  forall (i = 1:4, j = 1:4, i /= j) m(i, j) = real(i - j, wp)
  forall (i = 1:4) m(i, i) = real(10*i, wp)
  write (*, '(4f6.1)') m
  forall (i = 1:4, j = 1:4, j > i) m(i, j) = m(j, i)
  write (*, '(4f6.1)') transpose(m)
  ! vector subscripts
  k = (/ 8, 1, 7, 2, 6, 3, 5, 4 /)
  a(k) = (/ (real(i, wp)*1.5_wp, i = 1, 8) /)
  write (*, '(8f6.1)') a(1:8)
  write (*, '(8f6.1)') a(k(8:1:-1))
  a(1:8) = a(k)
  write (*, '(8f6.1)') a(1:8)
  write (*, '(a, 3i3)') 'shape:', shape(m(2:4, ::2)), size(store(3:17:5))
  write (*, '(a, 2i4)') 'bounds:', lbound(even), ubound(rev)
  write (*, '(a, l2)') 'assoc:', associated(even, store(2::2))
end program semantics
