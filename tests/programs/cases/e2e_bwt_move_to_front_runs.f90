module bwt_codec
  implicit none
  private
  public :: bwt_forward, bwt_inverse, mtf_encode, mtf_decode, rle_runs
contains
  ! rotation i starts at position i of s (cyclic); compare two rotations
  logical function rot_less(s, i, j)
    character(len=*), intent(in) :: s
    integer, intent(in) :: i, j
    character(len=len(s)) :: a, b
    a = s(i:) // s(:i - 1)
    b = s(j:) // s(:j - 1)
    rot_less = llt(a, b) .or. (a == b .and. i < j)
  end function rot_less

  subroutine bwt_forward(s, last, primary)
    character(len=*), intent(in) :: s
    character(len=len(s)), intent(out) :: last
    integer, intent(out) :: primary
    integer :: idx(len(s)), i, j, key, n
    n = len(s)
    idx = (/ (i, i = 1, n) /)
    ! insertion sort of rotation starts
    do i = 2, n
      key = idx(i)
      j = i - 1
      do while (j >= 1)
        if (.not. rot_less(s, key, idx(j))) exit
        idx(j + 1) = idx(j)
        j = j - 1
      end do
      idx(j + 1) = key
    end do
    do i = 1, n
      j = idx(i) - 1
      if (j == 0) j = n
      last(i:i) = s(j:j)
      if (idx(i) == 1) primary = i
    end do
  end subroutine bwt_forward

  function bwt_inverse(last, primary) result(s)
    character(len=*), intent(in) :: last
    integer, intent(in) :: primary
    character(len=len(last)) :: s
    integer :: counts(0:255), starts(0:255), nxt(len(last)), seen(0:255)
    integer :: i, c, p, n
    n = len(last)
    counts = 0
    do i = 1, n
      c = iachar(last(i:i))
      counts(c) = counts(c) + 1
    end do
    starts(0) = 1
    do c = 1, 255
      starts(c) = starts(c - 1) + counts(c - 1)
    end do
    seen = 0
    do i = 1, n
      c = iachar(last(i:i))
      nxt(starts(c) + seen(c)) = i
      seen(c) = seen(c) + 1
    end do
    p = nxt(primary)
    do i = 1, n
      s(i:i) = last(p:p)
      p = nxt(p)
    end do
  end function bwt_inverse

  subroutine mtf_encode(s, codes)
    character(len=*), intent(in) :: s
    integer, intent(out) :: codes(:)
    character(len=256) :: table
    integer :: i, k
    do i = 0, 255
      table(i + 1:i + 1) = achar(i)
    end do
    do i = 1, len(s)
      k = index(table, s(i:i))
      codes(i) = k - 1
      table = s(i:i) // table(1:k - 1) // table(k + 1:)
    end do
  end subroutine mtf_encode

  function mtf_decode(codes) result(s)
    integer, intent(in) :: codes(:)
    character(len=size(codes)) :: s
    character(len=256) :: table
    character :: ch
    integer :: i, k
    do i = 0, 255
      table(i + 1:i + 1) = achar(i)
    end do
    do i = 1, size(codes)
      k = codes(i) + 1
      ch = table(k:k)
      s(i:i) = ch
      table(2:k) = table(1:k - 1)
      table(1:1) = ch
    end do
  end function mtf_decode

  ! runs of equal values: how many, and the longest
  subroutine rle_runs(v, nruns, longest)
    integer, intent(in) :: v(:)
    integer, intent(out) :: nruns, longest
    integer :: i, run
    nruns = 0; longest = 0
    if (size(v) == 0) return
    nruns = 1 + count(v(2:) /= v(:size(v) - 1))
    run = 1
    do i = 2, size(v)
      if (v(i) == v(i - 1)) then
        run = run + 1
      else
        longest = max(longest, run)
        run = 1
      end if
    end do
    longest = max(longest, run)
  end subroutine rle_runs
end module bwt_codec

program bwt_demo
  use bwt_codec
  implicit none
  character(len=44), parameter :: texts(5) = (/ &
       'banana                                      ', &
       'abracadabra                                 ', &
       'mississippi                                 ', &
       'she sells sea shells by the sea shore       ', &
       'aaaa                                        ' /)
  character(len=44) :: last, back
  integer :: codes(44), p, i, n, nruns, longest, zeros
  do i = 1, size(texts)
    n = len_trim(texts(i))
    call bwt_forward(texts(i)(1:n), last(1:n), p)
    back(1:n) = bwt_inverse(last(1:n), p)
    call mtf_encode(last(1:n), codes(1:n))
    call rle_runs(codes(1:n), nruns, longest)
    zeros = count(codes(1:n) == 0)
    write (*, '(a," -> ''",a,"'' primary ",i0," back ",l1)') texts(i)(1:n), last(1:n), p, &
         back(1:n) == texts(i)(1:n)
    write (*, '(4x,"mtf",44(1x,i0))') codes(1:min(n, 16))
    write (*, '(4x,"zeros ",i0," runs ",i0," longest ",i0," mtf back ",l1)') zeros, nruns, longest, &
         mtf_decode(codes(1:n)) == last(1:n)
  end do
  ! one character and an empty text
  call bwt_forward('x', last(1:1), p)
  write (*, '("single: ",a,1x,i0,1x,a)') last(1:1), p, bwt_inverse(last(1:1), p)
  call rle_runs(codes(1:0), nruns, longest)
  write (*, '("empty runs: ",i0,1x,i0)') nruns, longest
end program bwt_demo
