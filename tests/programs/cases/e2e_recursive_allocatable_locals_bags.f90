module treem
  implicit none
  type bag
    integer, allocatable :: items(:)
    character(len=4) :: label = 'none'
  end type bag
  integer :: live_checks = 0
contains
  recursive function qsort(v) result(s)
    integer, intent(in) :: v(:)
    integer :: s(size(v))
    integer, allocatable :: lo(:), hi(:)
    integer :: nlo, nhi, piv
    if (size(v) <= 1) then
      s = v
      return
    end if
    piv = v(size(v) / 2 + 1)
    nlo = count(v < piv)
    nhi = count(v > piv)
    allocate(lo(nlo), hi(nhi))
    lo = pack(v, v < piv)
    hi = pack(v, v > piv)
    s(1:nlo) = qsort(lo)
    s(nlo+1:size(v)-nhi) = piv
    s(size(v)-nhi+1:) = qsort(hi)
  end function qsort

  subroutine probe(first)
    logical, intent(in) :: first
    real, allocatable :: w(:)
    real, allocatable, save :: kept(:)
    if (allocated(w)) live_checks = live_checks + 100
    if (first) then
      if (allocated(kept)) live_checks = live_checks + 1000
      allocate(kept(3))
      kept = 1.5
    else
      if (.not. allocated(kept)) live_checks = live_checks + 10000
    end if
    allocate(w(10))
    w = 2.0
    live_checks = live_checks + 1
  end subroutine probe

  recursive subroutine split(b, depth, out, nout)
    type(bag), intent(in) :: b
    integer, intent(in) :: depth
    type(bag), intent(inout) :: out(:)
    integer, intent(inout) :: nout
    type(bag) :: left, right
    integer :: n
    n = size(b%items)
    if (n <= 2 .or. depth == 0) then
      nout = nout + 1
      out(nout) = b
      write(out(nout)%label, '(a1,i3.3)') 'L', nout
      return
    end if
    allocate(left%items(n/2), right%items(n - n/2))
    left%items = b%items(1:n/2)
    right%items = b%items(n/2+1:)
    call split(left, depth - 1, out, nout)
    call split(right, depth - 1, out, nout)
  end subroutine split
end module treem
program r1
  use treem
  implicit none
  integer :: v(15), i, nout
  type(bag) :: root, leaves(16)
  v = (/ 5, 3, 9, 1, 5, 7, 2, 8, 6, 4, 0, 9, 3, 3, 1 /)
  write(*,'(15i3)') qsort(v)
  write(*,'(15i3)') qsort(v(15:1:-2))
  call probe(.true.)
  call probe(.false.)
  call probe(.false.)
  write(*,'(a,i6)') 'checks', live_checks
  allocate(root%items(11))
  root%items = (/ (i * i, i = 1, 11) /)
  nout = 0
  call split(root, 3, leaves, nout)
  do i = 1, nout
    write(*,'(a5,i3,":",6i5)') leaves(i)%label, size(leaves(i)%items), leaves(i)%items
  end do
  write(*,'(a,i5,l2)') 'total', sum((/ (sum(leaves(i)%items), i = 1, nout) /)), allocated(leaves(nout+1)%items)
end program r1
