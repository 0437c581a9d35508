program char_arrays
  implicit none
  character(len=6) :: w(6), sorted(6), t
  character(len=3) :: grid(2,3)
  character(len=1) :: letters(10)
  character(len=10) :: s
  integer :: i, j, codes(4)
  logical :: mask(6)

  w = (/ 'pear  ', 'apple ', 'fig   ', 'banana', 'cherry', 'Apple ' /)
  sorted = w
  do i = 2, size(sorted)
    t = sorted(i)
    j = i - 1
    do while (j >= 1)
      if (llt(sorted(j), t) .or. sorted(j) == t) exit
      sorted(j+1) = sorted(j)
      j = j - 1
    end do
    sorted(j+1) = t
  end do
  write(*,'(6(A,1X))') sorted
  mask = len_trim(w) > 4
  write(*,'(6L2)') mask
  write(*,'(6(A,1X))') pack(w, mask)
  write(*,'(I0)') count(w < 'c')
  write(*,'(6(A,1X))') merge(w, '------', w /= 'fig')
  write(*,'(6(A,1X))') cshift(w, 2)
  write(*,'(6(A,1X))') eoshift(w, -2, boundary='xxxxxx')
  write(*,'(6(A,1X))') w(6:1:-1)
  write(*,'(6(A,1X))') w((/ 3, 1, 2 /))
  grid = reshape((/ 'a11', 'a21', 'a12', 'a22', 'a13', 'a23' /), (/ 2, 3 /))
  do i = 1, 2
    write(*,'(3(A,1X))') grid(i,:)
  end do
  write(*,'(6(A,1X))') transpose(grid)
  write(*,'(3A)') spread('ab', 1, 3)
  write(*,'(4A)') grid(:,2)(2:3), grid(1,1:2)(1:1)
  ! character array from a string and back
  s = 'Fortran!'
  do i = 1, 10
    letters(i) = s(i:i)
  end do
  write(*,'(10A)') letters(10:1:-1)
  write(*,'(I0)') count(letters == ' ')
  letters = achar(iachar('a') + (/ (i, i = 0, 9) /))
  write(*,'(10A)') letters
  codes = iachar(letters(1:4))
  write(*,'(4I4)') codes
  write(*,'(10A)') merge(letters, '_', mod((/ (i, i = 1, 10) /), 2) == 0)
  s = transfer(letters, s)
  write(*,'(A)') s
  write(*,'(I0)') index(s, 'def')
  ! element-wise intrinsics on arrays
  write(*,'(6I3)') len_trim(w), index(w, 'an'), scan(w, 'ae', back=.true.), verify(w, 'aeiou ')
  write(*,'(6("[",A,"]"))') adjustr(w)
  write(*,'(6L2)') lge(w, 'b'), w == adjustl(adjustr(w))
  write(*,'(6("[",A,"]"))') w(:)(1:2) // w(:)(5:6)
  call show(w(2:5))
  call show(grid(2,:))
  write(*,'(A)') longest(w)
contains
  subroutine show(a)
    character(len=*), intent(in) :: a(:)
    integer :: k
    write(*,'(I0,1X,I0,":",10(1X,A))') size(a), len(a), (trim(a(k)), k = 1, size(a))
  end subroutine
  function longest(a) result(r)
    character(len=*), intent(in) :: a(:)
    character(len=len(a)) :: r
    integer :: k, best
    best = 1
    do k = 2, size(a)
      if (len_trim(a(k)) > len_trim(a(best))) best = k
    end do
    r = a(best)
  end function
end program char_arrays
