C options: -n
	X = 1
1	Y = 2
	0Z = 3
	1+ 4
      	W = 5
