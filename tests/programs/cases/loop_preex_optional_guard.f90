! Loads guarded by PRESENT, ASSOCIATED or ALLOCATED inside a loop stay under
! their guard when the optimizer may execute conditional operations early.
module preex_guards
contains
  subroutine scalar(n, x, t)
    integer n, i
    real, optional :: x
    real t
    t = 0
    do i = 1, n
      if (present(x)) t = t + x
    end do
  end subroutine
  subroutine assumed(n, a, t)
    integer n, i
    real, optional :: a(:)
    real t
    t = 0
    do i = 1, n
      if (present(a)) t = t + a(2)
    end do
  end subroutine
  subroutine explicit(n, a, t)
    integer n, i
    real, optional :: a(3)
    real t
    t = 0
    do i = 1, n
      if (present(a)) t = t + a(3)
    end do
  end subroutine
  subroutine counted(n, k, t)
    integer n, i
    integer, optional :: k
    real t
    t = 0
    do i = 1, n
      if (present(k)) t = t + real(k)
    end do
  end subroutine
  subroutine pointed(n, p, t)
    integer n, i
    real, pointer :: p
    real t
    t = 0
    do i = 1, n
      if (associated(p)) t = t + p
    end do
  end subroutine
  subroutine allocated_only(n, q, t)
    integer n, i
    real, allocatable :: q(:)
    real t
    t = 0
    do i = 1, n
      if (allocated(q)) t = t + q(1)
    end do
  end subroutine
end module
program loop_preex_optional_guard
  use preex_guards
  real t, y(3)
  integer k
  real, pointer :: pp
  real, allocatable :: q(:)
  y = (/1.0, 2.0, 3.0/)
  k = 7
  nullify(pp)
  call scalar(4, t=t); print *, t
  call scalar(4, 2.5, t); print *, t
  call assumed(3, t=t); print *, t
  call assumed(3, y, t); print *, t
  call explicit(3, t=t); print *, t
  call explicit(3, y, t); print *, t
  call counted(2, t=t); print *, t
  call counted(2, k, t); print *, t
  call pointed(3, pp, t); print *, t
  allocate(pp); pp = 4
  call pointed(3, pp, t); print *, t
  call allocated_only(3, q, t); print *, t
  allocate(q(2)); q = 5
  call allocated_only(3, q, t); print *, t
end program
