! Adjacent loops and nests over dummy arrays (explicit-shape, adjustable,
! assumed-size and assumed-shape), fused and interchanged where their
! dependences allow it (-Kloop -Kfuse), and loops over TARGET arrays that a
! pointer reaches, kept apart; each prints a checksum that must not change.
module dummy_checks
  implicit none
  real, target :: mt(0:101)
contains
  ! A checksum that weighs each element by its place.
  integer function total(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    integer :: k
    total = 0
    do k = 1, n
      total = total + nint(x(k) * 4.0) * (mod(k, 7) + 1)
    end do
  end function

  ! Explicit shape: the second loop reads what the first wrote before.
  subroutine behind(a, b)
    real :: a(0:101), b(0:101)
    integer :: i
    do i = 1, 100
      a(i) = real(i) + 0.75
    end do
    do i = 1, 100
      b(i) = a(i - 1) + a(i)
    end do
  end subroutine

  ! Adjustable: the second loop reads what the first writes later.
  subroutine ahead(a, b, n)
    integer :: n
    real :: a(0:n), b(0:n)
    integer :: i
    do i = 1, 100
      a(i) = real(i) + 0.25
    end do
    do i = 1, 100
      b(i) = a(i + 1)
    end do
  end subroutine

  ! Assumed size: the first loop reads what the second overwrites ahead
  ! of it (fused), then behind it (kept apart).
  subroutine overwritten(a, b)
    real :: a(0:*), b(0:*)
    integer :: i
    do i = 1, 100
      b(i) = a(i + 1)
    end do
    do i = 1, 100
      a(i) = real(3 * i)
    end do
    do i = 1, 100
      b(i) = b(i) + a(i - 1)
    end do
    do i = 1, 100
      a(i) = real(5 * i)
    end do
  end subroutine

  ! Assumed shape: one array through its descriptor; the second loop
  ! reads what the first wrote before.
  subroutine shaped(a, b)
    real :: a(:), b(:)
    integer :: i, m
    m = size(a) - 1
    do i = 2, m
      a(i) = a(i) * 2.0
    end do
    do i = 2, m
      b(i) = a(i - 1) - a(i)
    end do
  end subroutine

  ! A TARGET dummy a pointer may reach: kept apart.
  subroutine targeted(a, p)
    real, target :: a(0:101)
    real, pointer :: p(:)
    integer :: i
    do i = 1, 100
      a(i) = a(i - 1) + 1.0
    end do
    do i = 1, 100
      p(i) = a(i) * 0.5
    end do
  end subroutine

  ! The same for a module's TARGET array.
  subroutine through(p)
    real, pointer :: p(:)
    integer :: i
    do i = 1, 100
      mt(i) = mt(i - 1) + 1.0
    end do
    do i = 1, 100
      p(i) = mt(i) * 0.5
    end do
  end subroutine

  ! Nests over rank-two dummies, exchanged into the order of their
  ! subscripts; a crossed dependence keeps its order.
  subroutine nests(c, d, e)
    real :: c(20, 20), d(20, *), e(:, :)
    integer :: i, j
    do i = 1, 20
      do j = 1, 20
        c(i, j) = c(i, j) + d(i, j) * real(i)
      end do
    end do
    do i = 2, 20
      do j = 1, 19
        d(i, j) = d(i - 1, j + 1) + 1.0
      end do
    end do
    do i = 1, 20
      do j = 1, 20
        e(i, j) = e(i, j) * 2.0 + real(j)
      end do
    end do
  end subroutine
end module

program loop_dummy_arrays
  use dummy_checks
  implicit none
  real :: a(0:101), b(0:101)
  real, target :: t(0:101)
  real, pointer :: p(:)
  real :: c(20, 20), d(20, 20), e(20, 20)
  integer :: i, j
  a = 0.5
  b = 1.0
  call behind(a, b)
  print '(a, 2(1x, i0))', 'behind', total(a, 102), total(b, 102)
  a = 0.5
  b = 1.0
  call ahead(a, b, 101)
  print '(a, 2(1x, i0))', 'ahead', total(a, 102), total(b, 102)
  do i = 0, 101
    a(i) = real(i) * 0.5
  end do
  b = 1.0
  call overwritten(a, b)
  print '(a, 2(1x, i0))', 'overwritten', total(a, 102), total(b, 102)
  do i = 0, 101
    a(i) = real(mod(i, 9))
  end do
  b = 1.0
  call shaped(a(1:100), b(1:100))
  print '(a, 2(1x, i0))', 'shaped', total(a, 102), total(b, 102)
  ! The same through a section of stride 2.
  do i = 0, 101
    a(i) = real(mod(i, 5))
  end do
  b = 1.0
  call shaped(a(0:101:2), b(0:101:2))
  print '(a, 2(1x, i0))', 'strided', total(a, 102), total(b, 102)
  t = 1.0
  p => t(1:)
  call targeted(t, p)
  print '(a, 1x, i0)', 'targeted', total(t, 102)
  mt = 1.0
  p => mt(1:)
  call through(p)
  print '(a, 1x, i0)', 'module target', total(mt, 102)
  do j = 1, 20
    do i = 1, 20
      c(i, j) = real(i - j)
      d(i, j) = real(mod(i * j, 11))
      e(i, j) = real(i + 2 * j)
    end do
  end do
  call nests(c, d, e)
  print '(a, 3(1x, i0))', 'nests', total(c, 400), total(d, 400), total(e, 400)
end program
