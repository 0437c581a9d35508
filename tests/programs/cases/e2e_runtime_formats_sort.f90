module sorting
  implicit none
  type entry
    character(len=12) :: key
    integer :: n
  end type entry
contains
  recursive subroutine qsort(a)
    type(entry), intent(inout) :: a(:)
    type(entry) :: piv, t
    integer :: i, j, m
    m = size(a)
    if (m <= 1) return
    piv = a(m / 2 + 1)
    i = 1
    j = m
    do while (i <= j)
      do while (a(i)%key < piv%key)
        i = i + 1
      end do
      do while (a(j)%key > piv%key)
        j = j - 1
      end do
      if (i <= j) then
        t = a(i)
        a(i) = a(j)
        a(j) = t
        i = i + 1
        j = j - 1
      end if
    end do
    call qsort(a(1:j))
    call qsort(a(i:m))
  end subroutine qsort

  recursive subroutine sort_strings(s, lo, hi)
    character(len=*), intent(inout) :: s(:)
    integer, intent(in) :: lo, hi
    character(len=len(s)) :: piv, t
    integer :: i, j
    if (lo >= hi) return
    piv = s((lo + hi) / 2)
    i = lo
    j = hi
    do while (i <= j)
      do while (llt(s(i), piv))
        i = i + 1
      end do
      do while (lgt(s(j), piv))
        j = j - 1
      end do
      if (i <= j) then
        t = s(i); s(i) = s(j); s(j) = t
        i = i + 1
        j = j - 1
      end if
    end do
    call sort_strings(s, lo, j)
    call sort_strings(s, i, hi)
  end subroutine sort_strings

  function fmt_for(n, w) result(f)
    integer, intent(in) :: n, w
    character(len=20) :: f
    write(f, '(a,i0,a,i0,a)') '(', n, 'i', w, ')'
  end function fmt_for

  subroutine tally(text, tab, nt)
    character(len=*), intent(in) :: text
    type(entry), intent(inout) :: tab(:)
    integer, intent(inout) :: nt
    integer :: p, q, k
    character(len=12) :: w
    p = 1
    do
      q = verify(text(p:), ' ')
      if (q == 0) exit
      p = p + q - 1
      q = index(text(p:), ' ')
      if (q == 0) q = len(text) - p + 2
      w = text(p:p+q-2)
      p = p + q - 1
      do k = 1, nt
        if (tab(k)%key == w) exit
      end do
      if (k > nt) then
        nt = nt + 1
        tab(nt) = entry(w, 0)
      end if
      tab(k)%n = tab(k)%n + 1
      if (p > len(text)) exit
    end do
  end subroutine tally
end module sorting

program runtime_formats
  use sorting
  implicit none
  type(entry) :: tab(50)
  character(len=7) :: names(9) = (/ 'pear   ', 'apple  ', 'fig    ', 'banana ', 'kiwi   ', &
                                    'apricot', 'date   ', 'cherry ', 'grape  ' /)
  character(len=60) :: line, f
  character(len=200) :: long
  integer :: nt, i, v(6)
  nt = 0
  call tally('one two three two one four five one', tab, nt)
  call tally('six one two   seven', tab, nt)
  call tally('two', tab, nt)
  call qsort(tab(1:nt))
  do i = 1, nt
    print '(a12,i3)', tab(i)%key, tab(i)%n
  end do
  call sort_strings(names, 1, size(names))
  print '(9(a,1x))', (trim(names(i)), i = 1, 9)
  call sort_strings(names(2:8:2), 1, 4)
  print '(9(a,1x))', (trim(names(i)), i = 1, 9)
  v = (/ (i * i, i = 1, 6) /)
  f = fmt_for(6, 4)
  write(line, f) v
  print '(a)', trim(line)
  print fmt_for(3, 6), v(4:6)
  f = '(2(a,"="),i0)'
  write(line, f) 'x', 'y', 42
  print '(a)', trim(line)
  f = '(t10,a,tl5,a,tr2,a)'
  write(line, f) 'AAAA', 'BB', 'C'
  print '(a)', '|' // trim(line) // '|'
  write(long, '(10(i3,:,";"))') v
  print '(a)', trim(long)
  write(line, '(sp,i5,ss,i5,bn,f8.2,1x,l3,1x,a3)') 12, 12, -3.14159, .true., 'xyzw'
  print '(a)', trim(line)
  write(line, '(e12.4,1x,en12.3,1x,g12.4,1x,g12.4)') 12345.678, 12345.678, 0.5, 1.0e10
  print '(a)', trim(line)
end program runtime_formats
