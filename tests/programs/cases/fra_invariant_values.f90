! Values the optimizer computes ahead of a loop and reads in it (a scale
! factor, a hoisted product) kept on the x87 stack across the loop's
! blocks, next to loops that run no iteration (the way round the loop
! meets the way out of it), loops calling SQRT, EXP and a user function,
! nested loops and REAL(4) data. Printed rounded well above the last bit.
program fra_invariant_values
  implicit none
  integer, parameter :: n = 40
  real(8) :: a(n), b(n), c, d
  real(4) :: x(n), y(n), e
  integer :: i, m
  do i = 1, n
    a(i) = 0.125d0 * i
    b(i) = 1.0d0 / i
    x(i) = 0.5 * i
  end do
  c = 1.5d0
  d = 0.75d0
  e = 2.5
  do m = n, 0, -13
    call scale8(a, b, m, c, d)
    call scale4(x, y, m, e)
    print '(i3, 3f16.8)', m, sum(b(1:max(m, 1))), sum(dble(y(1:max(m, 1)))), &
        guarded(a, m, c)
  end do
  print '(f18.8)', with_intrinsics(a, n, c)
  print '(f18.8)', with_user_function(a, n, d)
  print '(f18.8)', nested(a, n, c, d)
  print '(f18.8)', branchy(a, n, c)
contains
  subroutine scale8(p, q, k, f, g)
    integer :: k, j
    real(8) :: p(*), q(*), f, g
    do j = 1, k
      q(j) = q(j) + f * g * p(j)
    end do
  end subroutine
  subroutine scale4(p, q, k, f)
    integer :: k, j
    real(4) :: p(*), q(*), f
    do j = 1, k
      q(j) = p(j) * f + f * f
    end do
  end subroutine
  real(8) function guarded(p, k, f)
    integer :: k, j
    real(8) :: p(*), f
    guarded = -1
    do j = 1, k
      guarded = max(guarded, p(j) * f * 2)
    end do
  end function
  real(8) function with_intrinsics(p, k, f)
    integer :: k, j
    real(8) :: p(*), f
    with_intrinsics = 0
    do j = 1, k
      with_intrinsics = with_intrinsics + sqrt(p(j) * f) + exp(-p(j) * f)
    end do
  end function
  real(8) function half(v)
    real(8) :: v
    half = v / 2
  end function
  real(8) function with_user_function(p, k, f)
    integer :: k, j
    real(8) :: p(*), f, t
    with_user_function = 0
    do j = 1, k
      t = f * 3
      with_user_function = with_user_function + half(p(j) * t) * t
    end do
  end function
  real(8) function nested(p, k, f, g)
    integer :: k, j, l
    real(8) :: p(*), f, g
    nested = 0
    do l = 1, 4
      do j = 1, k
        nested = nested + p(j) * f * g + l
      end do
      nested = nested * 0.5d0
    end do
  end function
  real(8) function branchy(p, k, f)
    integer :: k, j
    real(8) :: p(*), f
    branchy = 0
    do j = 1, k
      if (p(j) * f > 2.0d0) then
        branchy = branchy + p(j) * f
      else
        branchy = branchy - sqrt(p(j) * f)
      end if
    end do
  end function
end program
