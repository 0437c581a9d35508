! Array function results whose bounds name COMMON members, and CHARACTER
! results whose length does: the caller computes them from its own
! members of the block at the same offsets, read when the call is made (also after the statement before it
! changed them, at -O3), from a unit that declares the block or whose host
! does.
program function_result_common_bounds
  implicit none
  integer :: nc, k
  common /blk/ k, nc
  real :: v(5)
  k = 1
  nc = 4
  print *, size(cf(1.0)), sum(cf(1.0))
  v = 0.0
  v(1:nc) = cf(2.0)
  print '(5F6.1)', v
  nc = 2
  print '(5F6.1)', cf(3.0) + 1.0
  print *, lbound(cg(5), 1), ubound(cg(5), 1), cg(3)
  call inner()
  k = 3
  print *, '[', cl(2), ']', len(cl(1))
  k = 5
  print *, '[', cl(1), ']', len(cl(1)), cs(), len(cs())
contains
  function cl(n) result(r)
    integer :: n, kk, kn
    common /blk/ kk, kn
    character(len=kk) :: r(n)
    r = 'abcdefg'
  end function
  function cs() result(r)
    integer :: kk, kn
    common /blk/ kk, kn
    character(len=kk+1) :: r
    r = 'xyzuvwq'
  end function
  function cf(x) result(r)
    real :: x
    integer :: nc, kk
    common /blk/ kk, nc
    real :: r(nc)
    r = x
  end function
  function cg(n) result(r)
    integer :: n, m, m2
    common /blk/ m, m2
    integer :: r(m + 1 : n + m)
    integer :: i
    r = (/ (i * m2, i = m + 1, n + m) /)
  end function
  subroutine inner()
    ! The block is the host's.
    k = 2
    nc = 3
    print *, cg(2) + 1
  end subroutine
end program
