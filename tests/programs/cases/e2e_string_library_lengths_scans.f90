module strlib
  implicit none
contains
  function trimmed(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len_trim(adjustl(s))) :: r
    r = adjustl(s)
  end function trimmed

  function replace_all(s, old, new) result(r)
    character(len=*), intent(in) :: s, old, new
    character(len=len(s) + max(0, len(new) - len(old)) * count_of(s, old)) :: r
    integer :: i, k, j
    r = ' '
    i = 1; k = 0
    do
      j = index(s(i:), old)
      if (j == 0 .or. len(old) == 0) exit
      r(k+1:k+j-1) = s(i:i+j-2)
      k = k + j - 1
      r(k+1:k+len(new)) = new
      k = k + len(new)
      i = i + j - 1 + len(old)
    end do
    r(k+1:) = s(i:)
  end function replace_all

  pure integer function count_of(s, sub) result(n)
    character(len=*), intent(in) :: s, sub
    integer :: i, j
    n = 0
    if (len(sub) == 0) return
    i = 1
    do
      j = index(s(i:), sub)
      if (j == 0) exit
      n = n + 1
      i = i + j - 1 + len(sub)
      if (i > len(s)) exit
    end do
  end function count_of

  recursive function reversed(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    if (len(s) <= 1) then
      r = s
    else
      r = reversed(s(2:)) // s(1:1)
    end if
  end function reversed

  function centered(s, w) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character(len=w) :: r
    integer :: n, lpad
    n = len_trim(s)
    lpad = max(0, (w - n) / 2)
    r = repeat(' ', lpad) // s(1:min(n, w))
  end function centered

  elemental function caesar(s, k) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    character(len=len(s)) :: r
    integer :: i, c
    r = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      select case (s(i:i))
      case ('a':'z')
        r(i:i) = achar(modulo(c - iachar('a') + k, 26) + iachar('a'))
      case ('A':'Z')
        r(i:i) = achar(modulo(c - iachar('A') + k, 26) + iachar('A'))
      end select
    end do
  end function caesar

  subroutine split_words(s, words, n)
    character(len=*), intent(in) :: s
    character(len=*), intent(out) :: words(:)
    integer, intent(out) :: n
    integer :: i, j
    character(len=*), parameter :: seps = ' ,;.!?'
    n = 0
    i = 1
    do while (i <= len_trim(s))
      j = verify(s(i:), seps)
      if (j == 0) exit
      i = i + j - 1
      j = scan(s(i:), seps)
      if (j == 0) j = len(s) - i + 2
      n = n + 1
      words(n) = s(i:i+j-2)
      i = i + j - 1
    end do
  end subroutine split_words

  logical function is_palindrome(s)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i, k
    k = 0
    t = ' '
    do i = 1, len(s)
      if (verify(s(i:i), 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ') == 0) then
        k = k + 1
        t(k:k) = s(i:i)
        if (lge(t(k:k), 'A') .and. lle(t(k:k), 'Z')) t(k:k) = achar(iachar(t(k:k)) + 32)
      end if
    end do
    is_palindrome = t(1:k) == reversed(t(1:k))
  end function is_palindrome
end module strlib

program string_library
  use strlib
  implicit none
  character(len=60) :: text, words(20)
  character(len=12) :: names(5), sorted(5), tmp
  integer :: n, i, j, p
  character(len=*), parameter :: sentence = '  The rain in Spain stays mainly in the plain.  '

  write(*,'(3a)') '[', trimmed(sentence), ']'
  write(*,'(a,i0,a,i0)') 'len ', len(sentence), ' len_trim ', len_trim(sentence)
  write(*,'(3a)') '[', replace_all(trimmed(sentence), 'ain', 'AIN!'), ']'
  write(*,'(3a)') '[', replace_all('aaaa', 'aa', 'b'), ']'
  write(*,'(3a)') '[', replace_all('abc', 'x', 'yyy'), ']'
  write(*,'(a,i0)') 'count "in": ', count_of(sentence, 'in')
  write(*,'(a,4i4)') 'index fwd/back:', index(sentence, 'in'), index(sentence, 'in', back=.true.), &
       index(sentence, 'zz'), index(sentence, '')
  write(*,'(a,4i4)') 'scan fwd/back:', scan(sentence, 'aeiou'), scan(sentence, 'aeiou', back=.true.), &
       scan(sentence, 'XYZ'), scan('', 'a')
  write(*,'(a,4i4)') 'verify:', verify(sentence, ' '), verify(sentence, ' ', back=.true.), &
       verify('aaa', 'a'), verify('abc', 'abc', back=.true.)
  write(*,'(3a)') '[', reversed('stressed desserts'), ']'
  write(*,'(3a)') '[', centered('title', 21), ']'
  write(*,'(3a)') '[', centered('a very long heading indeed', 10), ']'
  write(*,'(3a)') '[', adjustr('right   '), ']'
  write(*,'(3a)') '[', repeat('ab', 3) // repeat('-', 0) // 'c', ']'

  text = sentence
  call split_words(text, words, n)
  write(*,'(a,i0)') 'words: ', n
  write(*,'(10(a,1x))') (trim(words(i)), i = 1, n)
  write(*,'(a,20i3)') 'lengths:', (len_trim(words(i)), i = 1, n)
  p = maxloc(len_trim(words(1:n)), dim=1)
  write(*,'(a,a)') 'longest: ', trim(words(p))

  names = (/ 'pear   ', 'Apple  ', 'fig    ', 'banana ', 'apple  ' /)
  write(*,'(5(a,"|"))') caesar(names, 3)
  write(*,'(5(a,"|"))') caesar(caesar(names, 3), -3)
  sorted = names
  do i = 2, size(sorted)
    tmp = sorted(i)
    j = i - 1
    do while (j >= 1)
      if (.not. lgt(sorted(j), tmp)) exit
      sorted(j+1) = sorted(j)
      j = j - 1
    end do
    sorted(j+1) = tmp
  end do
  write(*,'(5(a,1x))') (trim(sorted(i)), i = 1, 5)
  write(*,'(5l2)') (llt(names(i), 'b'), i = 1, 5)
  write(*,'(a,l1,l1,l1)') 'palindromes: ', is_palindrome('A man, a plan, a canal: Panama'), &
       is_palindrome('Never odd or even'), is_palindrome('Fortran')
  write(*,'(3a)') '[', text(5:4), ']'
  write(*,'(a,i0)') 'empty len: ', len(text(5:4) // '')
  write(*,'(a,4a)') 'upper via achar: ', (achar(iachar(names(2)(i:i)) - 32), i = 2, 5)
end program string_library
