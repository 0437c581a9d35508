! A generic SORT that returns a stable permutation for INTEGER, REAL or
! CHARACTER keys (insertion-based merge sort on an index array).
module sort_keys
  implicit none
  private
  public :: sort_index, is_sorted
  interface sort_index
    module procedure sort_int, sort_real, sort_char
  end interface
  interface is_sorted
    module procedure sorted_int, sorted_real, sorted_char
  end interface
contains
  subroutine sort_int(key, perm, descending)
    integer, intent(in) :: key(:)
    integer, intent(out) :: perm(:)
    logical, intent(in), optional :: descending
    integer :: tmp(size(key)), i
    logical :: desc
    desc = .false.
    if (present(descending)) desc = descending
    perm = (/ (i, i = 1, size(key)) /)
    call msort(1, size(key))
  contains
    recursive subroutine msort(lo, hi)
      integer, intent(in) :: lo, hi
      integer :: mid, i, j, k
      logical :: take_left
      if (hi <= lo) return
      mid = (lo + hi) / 2
      call msort(lo, mid)
      call msort(mid + 1, hi)
      i = lo; j = mid + 1; k = lo
      do while (k <= hi)
        if (i > mid) then
          take_left = .false.
        else if (j > hi) then
          take_left = .true.
        else if (desc) then
          take_left = key(perm(i)) >= key(perm(j))
        else
          take_left = key(perm(i)) <= key(perm(j))
        end if
        if (take_left) then
          tmp(k) = perm(i); i = i + 1
        else
          tmp(k) = perm(j); j = j + 1
        end if
        k = k + 1
      end do
      perm(lo:hi) = tmp(lo:hi)
    end subroutine msort
  end subroutine sort_int

  subroutine sort_real(key, perm, descending)
    real, intent(in) :: key(:)
    integer, intent(out) :: perm(:)
    logical, intent(in), optional :: descending
    integer :: i, j, p
    logical :: desc
    desc = .false.
    if (present(descending)) desc = descending
    perm = (/ (i, i = 1, size(key)) /)
    ! straight insertion, stable
    do i = 2, size(key)
      p = perm(i)
      j = i - 1
      do while (j >= 1)
        if (desc) then
          if (key(perm(j)) >= key(p)) exit
        else
          if (key(perm(j)) <= key(p)) exit
        end if
        perm(j + 1) = perm(j)
        j = j - 1
      end do
      perm(j + 1) = p
    end do
  end subroutine sort_real

  subroutine sort_char(key, perm, descending)
    character(len=*), intent(in) :: key(:)
    integer, intent(out) :: perm(:)
    logical, intent(in), optional :: descending
    integer :: i, j, p
    logical :: desc
    desc = .false.
    if (present(descending)) desc = descending
    perm = (/ (i, i = 1, size(key)) /)
    do i = 2, size(key)
      p = perm(i)
      j = i - 1
      do while (j >= 1)
        if (desc) then
          if (lge(key(perm(j)), key(p))) exit
        else
          if (lle(key(perm(j)), key(p))) exit
        end if
        perm(j + 1) = perm(j)
        j = j - 1
      end do
      perm(j + 1) = p
    end do
  end subroutine sort_char

  logical function sorted_int(key)
    integer, intent(in) :: key(:)
    sorted_int = all(key(2:) >= key(:size(key)-1))
  end function sorted_int
  logical function sorted_real(key)
    real, intent(in) :: key(:)
    sorted_real = all(key(2:) >= key(:size(key)-1))
  end function sorted_real
  logical function sorted_char(key)
    character(len=*), intent(in) :: key(:)
    integer :: k
    sorted_char = .true.
    do k = 2, size(key)
      if (llt(key(k), key(k-1))) sorted_char = .false.
    end do
  end function sorted_char
end module sort_keys
