! References to functions whose result length or bounds are members of a
! COMMON block the calling unit does not declare.
program common_result_length
  integer :: i
  call set(3)
  print *, len(cs()), '[', cs(), ']'
  call show
  print *, size(ca()), ca()
  call set(5)
  call show
  do i = 1, 2
    print *, '[', cs(), ']', size(ca())
  end do
contains
  subroutine show
    print *, len(cs()), '[', cs(), ']', len(csn(2)), '[', csn(1), ']'
  end subroutine
  function csn(n) result(r)
    integer :: n
    common /blk/ kk, kb(2)
    character(len=kk+n) :: r
    r = 'ABCDEFGHIJ'
  end function
  function cs() result(r)
    common /blk/ kk, kb(2)
    character(len=kk) :: r
    r = 'abcdefghij'
  end function
  function ca() result(r)
    common /blk/ kk, kb(2)
    integer :: r(kk-1)
    integer :: j
    r = (/(j, j = 2, kk)/)
  end function
end
subroutine set(k)
  common /blk/ kk, kb(2)
  kk = k
  kb = (/7, 2/)
end
