module simplex_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp), parameter :: eps = 1.0e-9_dp

  type lp_problem
    character(len=24) :: name
    integer :: m, n
    real(dp), pointer :: a(:,:) => null()
    real(dp), pointer :: b(:) => null(), c(:) => null()
  end type lp_problem

  type lp_result
    integer :: status          ! 0 optimal, 1 unbounded, 2 infeasible, 3 iteration limit
    integer :: iterations
    real(dp) :: objective
    real(dp), pointer :: x(:) => null()
  end type lp_result

contains

  subroutine free_problem(p)
    type(lp_problem), intent(inout) :: p
    if (associated(p%a)) deallocate(p%a)
    if (associated(p%b)) deallocate(p%b)
    if (associated(p%c)) deallocate(p%c)
  end subroutine free_problem

  subroutine pivot(t, basis, r, s)
    real(dp), intent(inout) :: t(0:,0:)
    integer, intent(inout) :: basis(:)
    integer, intent(in) :: r, s
    integer :: i
    t(r,:) = t(r,:) / t(r,s)
    do i = 0, ubound(t,1)
      if (i /= r .and. abs(t(i,s)) > 0.0_dp) t(i,:) = t(i,:) - t(i,s) * t(r,:)
    end do
    basis(r) = s
  end subroutine pivot

  ! Maximize over the tableau rows 1..m with objective row 0 (reduced costs
  ! stored negated) and columns 1..ncol; Bland's rule.
  subroutine run_simplex(t, basis, ncol, iters, status)
    real(dp), intent(inout) :: t(0:,0:)
    integer, intent(inout) :: basis(:)
    integer, intent(in) :: ncol
    integer, intent(inout) :: iters
    integer, intent(out) :: status
    integer :: s, r, i, m
    real(dp) :: ratio, best
    m = ubound(t,1)
    status = 0
    do
      if (iters > 200) then
        status = 3; return
      end if
      s = 0
      do i = 1, ncol
        if (t(0,i) < -eps) then
          s = i; exit
        end if
      end do
      if (s == 0) return
      r = 0
      best = huge(1.0_dp)
      do i = 1, m
        if (t(i,s) > eps) then
          ratio = t(i,0) / t(i,s)
          if (ratio < best - eps) then
            best = ratio; r = i
          else if (abs(ratio - best) <= eps .and. r > 0) then
            if (basis(i) < basis(r)) r = i
          end if
        end if
      end do
      if (r == 0) then
        status = 1; return
      end if
      call pivot(t, basis, r, s)
      iters = iters + 1
    end do
  end subroutine run_simplex

  ! maximize c.x subject to a x <= b (b may be negative), x >= 0
  function solve(p) result(res)
    type(lp_problem), intent(in) :: p
    type(lp_result) :: res
    real(dp), allocatable :: t(:,:)
    integer, allocatable :: basis(:)
    integer :: m, n, ncol, i, j, st, art
    logical :: need_phase1
    m = p%m; n = p%n
    ! columns: 1..n structural, n+1..n+m slack, n+m+1 artificial
    ncol = n + m + 1
    allocate(t(0:m, 0:ncol), basis(m))
    t = 0.0_dp
    do i = 1, m
      t(i,1:n) = p%a(i,:)
      t(i,n+i) = 1.0_dp
      t(i,0) = p%b(i)
      basis(i) = n + i
    end do
    res%iterations = 0
    allocate(res%x(n))
    res%x = 0.0_dp
    need_phase1 = any(p%b < -eps)
    if (need_phase1) then
      art = ncol
      t(1:m, art) = -1.0_dp
      t(0,:) = 0.0_dp
      t(0, art) = 1.0_dp
      ! first pivot on the most negative right side
      i = minval(minloc(t(1:m,0)))
      call pivot(t, basis, i, art)
      res%iterations = 1
      call run_simplex(t, basis, ncol, res%iterations, st)
      if (t(0,0) < -eps) then
        res%status = 2
        res%objective = 0.0_dp
        return
      end if
      do i = 1, m
        if (basis(i) == art) then
          do j = 1, n + m
            if (abs(t(i,j)) > eps) then
              call pivot(t, basis, i, j); exit
            end if
          end do
        end if
      end do
      t(:, art) = 0.0_dp
    end if
    ! phase 2 objective row
    t(0,:) = 0.0_dp
    t(0,1:n) = -p%c
    do i = 1, m
      if (abs(t(0,basis(i))) > 0.0_dp) t(0,:) = t(0,:) - t(0,basis(i)) * t(i,:)
    end do
    call run_simplex(t, basis, n + m, res%iterations, st)
    res%status = st
    if (st == 0) then
      do i = 1, m
        if (basis(i) <= n) res%x(basis(i)) = t(i,0)
      end do
      res%objective = dot_product(p%c, res%x)
    else
      res%objective = huge(1.0_dp)
    end if
    deallocate(t, basis)
  end function solve
end module simplex_mod

program lp_driver
  use simplex_mod
  implicit none
  type(lp_problem) :: p
  type(lp_result) :: r
  integer :: nprob, k, i, ios
  character(len=11), parameter :: names(0:3) = (/ 'optimal    ', 'unbounded  ', &
                                                  'infeasible ', 'iter limit ' /)
  real(dp), allocatable :: slack(:)

  read(*,*) nprob
  do k = 1, nprob
    read(*,*,iostat=ios) p%name
    if (ios /= 0) stop 'bad name'
    read(*,*) p%m, p%n
    allocate(p%a(p%m,p%n), p%b(p%m), p%c(p%n))
    read(*,*) p%c
    do i = 1, p%m
      read(*,*) p%a(i,:), p%b(i)
    end do
    r = solve(p)
    write(*,'(a,a,a,i2,a,i2,a)') 'problem ', trim(p%name), ' (', p%m, ' x', p%n, ')'
    write(*,'(2x,a,a,a,i3)') 'status: ', trim(names(r%status)), '  pivots:', r%iterations
    if (r%status == 0) then
      write(*,'(2x,a,f14.6)') 'objective:', r%objective
      write(*,'(2x,a,10f10.4)') 'x =', r%x
      allocate(slack(p%m))
      slack = p%b - matmul(p%a, r%x)
      write(*,'(2x,a,10es11.3)') 'slack =', merge(0.0_dp, slack, abs(slack) < 1.0e-9_dp)
      write(*,'(2x,a,l1)') 'feasible: ', all(slack > -1.0e-9_dp)
      deallocate(slack)
    end if
    deallocate(r%x)
    call free_problem(p)
  end do
end program lp_driver
