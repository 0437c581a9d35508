program sentences
  use vstrings
  implicit none
  type(vstring) :: a, b, c, words(12), tmp
  character(len=40) :: fixed
  integer :: n, i, j
  a = 'Hello'
  b = ', world'
  c = a // b // '!'
  write (*, '(a, i3, 3a)') 'joined', vlen(c), ' [', char_of(c), ']'
  write (*, '(l2, l2, l2)') c == 'Hello, world!', a == b, a < b
  fixed = c
  write (*, '(3a)') '[', trim(fixed), ']'
  c = upper('>> ' // c)
  write (*, '(a)') char_of(c)
  call split_words('  the quick   brown fox jumps over the lazy dog ', words, n)
  write (*, '(a, i3)') 'words', n
  do i = 2, n
    tmp = words(i)
    j = i - 1
    do while (j >= 1)
      if (.not. tmp < words(j)) exit
      words(j + 1) = words(j)
      j = j - 1
    end do
    words(j + 1) = tmp
  end do
  write (*, '(9(a, 1x))') (char_of(words(i)), i = 1, n)
  write (*, '(9i3)') (vlen(words(i)), i = 1, n)
  a = 'the cat sat on the mat with the hat'
  b = vreplace(a, 'the', 'a')
  write (*, '(a, i4)') char_of(b), vlen(b)
  b = vreplace(b, 'at', 'og')
  write (*, '(a)') char_of(b)
  a = ''
  write (*, '(a, i2, l2)') 'empty', vlen(a), a == ''
  a = a // 'x' // a // 'y'
  write (*, '(a, a)') char_of(a), char_of(vreplace(a, 'xy', ''))
end program sentences
