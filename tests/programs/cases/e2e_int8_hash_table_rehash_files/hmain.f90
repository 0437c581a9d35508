program word_table
  use keyed_table
  implicit none
  character(len=12) :: words(14)
  integer :: i, p
  integer(i8) :: h, big
  integer(i2) :: s2
  integer(i1) :: s1
  integer :: dest
  words = (/ 'pressure    ', 'velocity    ', 'density     ', 'pressure    ', 'entropy     ', &
             'enthalpy    ', 'velocity    ', 'pressure    ', 'vorticity   ', 'strain      ', &
             'stress      ', 'density     ', 'viscosity   ', 'temperature ' /)
  write (*, '(a,1x,a,1x,a)') 'fnv("")', nibbles(fnv1a('')), nibbles(fnv1a('a'))
  write (*, '(a,1x,a)') 'fnv(foobar)', nibbles(fnv1a('foobar'))
  write (*, '(a,i12)') 'mix32(1)', mix32(1_i8)
  write (*, '(a,1x,a,1x,a)') 'rotl', nibbles(rotl32(2147483649_i8, 4)), nibbles(rotl32(305419896_i8, -8))
  call init(4)
  do i = 1, size(words)
    call insert(trim(words(i)))
  end do
  write (*, '(a,i4,a,i4,a,l2)') 'size', size(tab), ' used', used, ' probes>=inserts', probes >= size(words)
  do i = 1, size(words), 3
    p = find(trim(words(i)))
    write (*, '(a12,i4,1x,a)') words(i), tab(p)%hits, nibbles(tab(p)%key)
  end do
  write (*, '(a,i3)') 'missing', find('mach')
  write (*, '(a,i3)') 'total hits', sum(tab%hits, mask=tab%key >= 0)
  write (*, '(a,a)') 'most frequent ', tab(maxloc(tab%hits, dim=1) - 1)%name
  big = huge(1_i8)
  h = big / 3_i8 * 2_i8 + mod(big, 1000_i8)
  write (*, '(a,i20)') 'big arithmetic', h
  write (*, '(a,i20,i4)') 'shifts', ishft(1_i8, 62), popcnt_like(big)
  write (*, '(a,2i6,i5)') 'small kinds', huge(s2), -huge(s2) - 1_i2, huge(s1)
  s2 = int(-300, i2); s1 = int(-7, i1)
  write (*, '(a,i7,i5,i7)') 'mixed', s2 * s1, modulo(s1, int(5, i1)), s2 / int(s1, i2)
  dest = 0
  call mvbits(43981, 4, 8, dest, 16)
  write (*, '(a,z9,i3)') 'mvbits', dest, bit_size(s2)
  write (*, '(a,i20)') 'nint8', nint(12345678901.6d0, i8)
  write (*, '(a,2i4)') 'kinds', kind(s2 + s1), kind(h * s1)
contains
  integer function popcnt_like(x)
    integer(i8), intent(in) :: x
    integer :: b
    popcnt_like = 0
    do b = 0, bit_size(x) - 1
      if (btest(x, b)) popcnt_like = popcnt_like + 1
    end do
  end function popcnt_like
end program word_table
