module particles
  implicit none
  type particle
    integer :: id
    real :: x(2)
    real :: m
    character(len=4) :: tag
  end type
contains
  subroutine scale_explicit(v, n, f)
    integer, intent(in) :: n
    real, intent(inout) :: v(n)
    real, intent(in) :: f
    v = v * f
  end subroutine
  subroutine shift_assumed(v, d)
    real, intent(inout) :: v(:)
    real, intent(in) :: d
    v = v + d
  end subroutine
  subroutine tags_upper(t)
    character(len=*), intent(inout) :: t(:)
    integer :: i, j, c
    do i = 1, size(t)
      do j = 1, len(t(i))
        c = iachar(t(i)(j:j))
        if (c >= 97 .and. c <= 122) t(i)(j:j) = achar(c - 32)
      end do
    end do
  end subroutine
  function centroid(p) result(c)
    type(particle), intent(in) :: p(:)
    real :: c(2)
    integer :: k
    do k = 1, 2
      c(k) = sum(p%x(k) * p%m) / sum(p%m)
    end do
  end function
end module

program comps
  use particles
  implicit none
  type(particle), target :: ps(6)
  real, pointer :: xs(:), ms(:)
  integer, pointer :: ids(:)
  integer :: i, idx(3)
  real :: a(8), b(3,4)
  character(len=4) :: names(5)
  do i = 1, 6
    ps(i) = particle(i, (/ real(i), real(-i) /), 0.5 * i, 'p' // achar(96 + i))
  end do
  xs => ps%x(1)
  ms => ps(2::2)%m
  ids => ps(6:1:-1)%id
  print '(6f6.2)', xs
  print '(3f6.2)', ms
  print '(6i3)', ids
  call scale_explicit(ps%m, 6, 2.0)
  call shift_assumed(ps(1:5:2)%x(2), 100.0)
  call tags_upper(ps(::3)%tag)
  do i = 1, 6
    write(*, '(i2,3f8.2,1x,a)') ps(i)%id, ps(i)%x, ps(i)%m, ps(i)%tag
  end do
  print '(2f9.4)', centroid(ps), centroid(ps(2:4))
  xs = xs + ms(1)
  print '(6f7.2)', ps%x(1)
  ids(1:3) = ids(4:6)
  print '(6i3)', ps%id
  idx = (/ 5, 1, 3 /)
  print '(3(i3,a5))', (ps(idx(i))%id, ps(idx(i))%tag, i = 1, 3)
  ps(idx)%m = (/ -1.0, -2.0, -3.0 /)
  print '(6f6.1)', ps%m
  a = (/ (real(i), i = 1, 8) /)
  a(2:8) = a(1:7) * 2
  print '(8f6.1)', a
  a(1:7) = a(2:8) + a(1:7)
  print '(8f6.1)', a
  a(8:1:-1) = a
  print '(8f6.1)', a
  a((/ 1, 3, 5, 7 /)) = a((/ 2, 4, 6, 8 /))
  print '(8f6.1)', a
  b = reshape((/ (real(i), i = 1, 12) /), (/ 3, 4 /))
  call scale_explicit(b(2, :), 4, 10.0)
  call shift_assumed(b(:, 3), 0.5)
  print '(4f7.1)', transpose(b)
  print '(4f7.1)', matmul(transpose(b(1:3:2, :)), b(1:3:2, 2:3))
  names = (/ 'dog ', 'cat ', 'emu ', 'ant ', 'bee ' /)
  call tags_upper(names(5:1:-2))
  print '(5(a,1x))', names
  names(2:5) = names(1:4)
  print '(5(a,1x))', names
  names(1)(2:4) = names(1)(1:3)
  print '(5(a,1x))', names
end program
