! A small N-body integrator kept two ways, as an array of particle
! structures and as a structure of component arrays, stepped by the same
! leapfrog scheme in loops over components; the two must agree exactly.
module nbody_mod
  implicit none
  integer, parameter :: dp = kind(1d0), np = 6
  type body
    real(dp) :: m
    real(dp) :: x(3), v(3), a(3)
  end type body
  type system
    real(dp) :: m(np)
    real(dp) :: x(3, np), v(3, np), a(3, np)
  end type system
contains
  subroutine accel_aos(b)
    type(body), intent(inout) :: b(:)
    integer :: i, j
    real(dp) :: d(3), r2, f
    do i = 1, size(b)
      b(i)%a = 0d0
    end do
    do i = 1, size(b)
      do j = 1, size(b)
        if (i == j) cycle
        d = b(j)%x - b(i)%x
        r2 = sum(d * d) + 1d-2
        f = b(j)%m / (r2 * sqrt(r2))
        b(i)%a = b(i)%a + f * d
      end do
    end do
  end subroutine accel_aos

  subroutine accel_soa(s)
    type(system), intent(inout) :: s
    integer :: i, j, k
    real(dp) :: d(3), r2, f
    s%a = 0d0
    do i = 1, np
      do j = 1, np
        if (i == j) cycle
        do k = 1, 3
          d(k) = s%x(k, j) - s%x(k, i)
        end do
        r2 = d(1)**2 + d(2)**2 + d(3)**2 + 1d-2
        f = s%m(j) / (r2 * sqrt(r2))
        s%a(:, i) = s%a(:, i) + f * d
      end do
    end do
  end subroutine accel_soa

  subroutine step_aos(b, dt)
    type(body), intent(inout) :: b(:)
    real(dp), intent(in) :: dt
    integer :: i
    do i = 1, size(b)
      b(i)%v = b(i)%v + 0.5d0 * dt * b(i)%a
      b(i)%x = b(i)%x + dt * b(i)%v
    end do
    call accel_aos(b)
    do i = 1, size(b)
      b(i)%v = b(i)%v + 0.5d0 * dt * b(i)%a
    end do
  end subroutine step_aos

  subroutine step_soa(s, dt)
    type(system), intent(inout) :: s
    real(dp), intent(in) :: dt
    s%v = s%v + 0.5d0 * dt * s%a
    s%x = s%x + dt * s%v
    call accel_soa(s)
    s%v = s%v + 0.5d0 * dt * s%a
  end subroutine step_soa

  real(dp) function energy_aos(b) result(e)
    type(body), intent(in) :: b(:)
    integer :: i, j
    e = 0d0
    do i = 1, size(b)
      e = e + 0.5d0 * b(i)%m * sum(b(i)%v**2)
      do j = i + 1, size(b)
        e = e - b(i)%m * b(j)%m / sqrt(sum((b(i)%x - b(j)%x)**2) + 1d-2)
      end do
    end do
  end function energy_aos
end module nbody_mod

program nbody_soa
  use nbody_mod
  implicit none
  type(body) :: b(np)
  type(system) :: s
  integer :: i, k, n
  real(dp) :: e0, e1, t

  do i = 1, np
    b(i)%m = 1d0 + 0.25d0 * i
    t = 6.283185307179586d0 * (i - 1) / np
    b(i)%x = (/ cos(t), sin(t), 0.1d0 * (i - 3) /) * (1d0 + 0.1d0 * i)
    b(i)%v = (/ -sin(t), cos(t), 0d0 /) * 0.8d0
  end do
  s%m = b%m
  do i = 1, np
    s%x(:, i) = b(i)%x
    s%v(:, i) = b(i)%v
  end do
  call accel_aos(b)
  call accel_soa(s)
  e0 = energy_aos(b)
  write (*, '(a,f14.8)') 'e0', e0
  do n = 1, 200
    call step_aos(b, 1d-3)
    call step_soa(s, 1d-3)
  end do
  e1 = energy_aos(b)
  write (*, '(a,f14.8)') 'e1', e1
  write (*, '(a,es10.2)') 'drift below 1e-5', merge(0d0, abs(e1 - e0), abs(e1 - e0) < 1d-5)
  do i = 1, np
    write (*, '(i2,3f11.6)') i, b(i)%x
  end do
  write (*, '(a,l2)') 'aos == soa x', all((/ ((b(i)%x(k) == s%x(k, i), k = 1, 3), i = 1, np) /))
  write (*, '(a,l2)') 'aos == soa v', all((/ ((b(i)%v(k) == s%v(k, i), k = 1, 3), i = 1, np) /))
  write (*, '(a,3f12.8)') 'momentum', (sum(b%m * b(:)%v(k)), k = 1, 3)
end program nbody_soa
